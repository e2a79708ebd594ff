// A host's audio thread beside its message loop: the loop hands it a run of blocks, with what the
// host does between blocks (parameter sets, its tempo, MIDI events) done on that thread before each
// block, and keeps idling the editor until the run is over. Only the audio thread changes the
// effect during a run and the message loop only idles, so what the effect ends in does not depend
// on how the two threads interleave; what the editor sees along the way does.
//
// While the editor is open the blocks keep pace with the loop as a real host's do (a block is
// worth several idles): each block starts once the loop has begun another idle pass, and runs
// beside that pass. Counted, not timed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "editor_session.h"

namespace wineditor {

class AudioThread {
public:
    explicit AudioThread(EditorSession& session);
    ~AudioThread();
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // Resumes the effect (on this thread), then runs `blocks` blocks on the audio thread with
    // between(block) before each; meanwhile this thread runs the host's loop with effEditIdle
    // while the editor is open. Returns when the last block is done.
    void run(int blocks, const std::function<void(int block)>& between = {});

private:
    void serve();

    EditorSession& session;
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void(int)> job;
    int jobBlocks = 0;
    bool pending = false;
    bool finished = true;
    bool stopping = false;
    std::atomic<bool> paced{false};
    std::atomic<unsigned> passesBegun{0};
    std::thread thread;
};

}  // namespace wineditor
