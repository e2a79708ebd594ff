// The host's audio thread of the editor sequences (see audio_thread.h).
#include "audio_thread.h"

namespace wineditor {

// The thread is the last member declared, so the mutex, condition variable and flags are
// constructed before serve() starts reading them.
AudioThread::AudioThread(EditorSession& session) : session(session), thread([this] { serve(); }) {}

AudioThread::~AudioThread() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Setting `stopping` under the lock ensures serve() sees it when it wakes, whether it is
        // waiting or between runs. join() then waits for it to return.
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void AudioThread::run(int blocks, const std::function<void(int)>& between) {
    session.resume();
    {
        std::lock_guard<std::mutex> lock(mutex);
        job = between;
        jobBlocks = blocks;
        // `paced` is fixed for the whole run by whether the editor was open at its start.
        paced = session.editorOpen();
        pending = true;
        finished = false;
    }
    wake.notify_all();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // With the editor closed the loop has nothing to do but wait.
            if (!session.editorOpen()) wake.wait(lock, [this] { return finished; });
            if (finished) return;
        }
        // Counted before the idle pass begins; this is what releases the next paced block in
        // serve().
        ++passesBegun;
        session.idlePasses(1);
    }
}

void AudioThread::serve() {
    for (;;) {
        std::function<void(int)> between;
        int blocks = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return pending || stopping; });
            if (stopping) return;
            pending = false;
            between = job;
            blocks = jobBlocks;
        }
        // With pacing on, each block waits until the loop has begun an idle pass it has not seen,
        // so at most one block runs per pass.
        unsigned seen = passesBegun;
        for (int block = 0; block < blocks; ++block) {
            while (paced && passesBegun == seen) std::this_thread::yield();
            seen = passesBegun;
            if (between) between(block);
            session.processBlock();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the lock so that run()'s wait predicate sees it.
            finished = true;
        }
        wake.notify_all();
    }
}

}  // namespace wineditor
