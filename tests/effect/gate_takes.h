// Whether a call waited at the engine gate, decided from what the gate saw instead of from how long
// the call took: a busy machine makes any call slow, only a take of the gate makes it wait for
// another thread. GateEffect opens an effect's gate to the test; GateTakes counts the takes that
// wait (EngineGate::watchForTesting) made by one thread; returnsWithoutWaiting runs a call on a
// thread of its own while the test's thread keeps the gate.
//
// Test code only; it allocates freely.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "editor/vek417_editor.h"
#include "effect/engine_gate.h"
#include "effect/vek417.h"

// An effect whose engine gate the test takes, as a rule run, a rate change or a program load does.
class GateEffect : public VEK417 {
public:
    explicit GateEffect(audioMasterCallback audioMaster) : VEK417(audioMaster, makeVEK417Editor) {}
    tapestrine::effect::EngineGate& engineGate() { return gate; }
};

// Counts the takes of `gate` that wait (while another thread holds it) made by the thread that called
// countThisThread(), for as long as it lives. Threads that take the gate must end before it does.
class GateTakes final : public tapestrine::effect::GateWatch {
public:
    explicit GateTakes(tapestrine::effect::EngineGate& gate) : gate_(gate) { gate_.watchForTesting(this); }
    ~GateTakes() override { gate_.watchForTesting(nullptr); }
    GateTakes(const GateTakes&) = delete;
    GateTakes& operator=(const GateTakes&) = delete;

    void countThisThread() { counted_.store(std::this_thread::get_id()); }
    int takes() const { return takes_.load(); }

    void takeThatWaits() noexcept override {
        if (std::this_thread::get_id() == counted_.load()) takes_.fetch_add(1);
    }

private:
    tapestrine::effect::EngineGate& gate_;
    std::atomic<std::thread::id> counted_{};
    std::atomic<int> takes_{0};
};

// Runs `call` on a thread of its own (the host's audio thread, say) while the calling thread keeps
// what it took of the gate. Once the call has returned, or has begun a take of the gate that would
// wait for this thread, `letGo` gives the gate back and the thread is joined. True when the call
// returned without such a take, so without waiting for this thread at the gate.
inline bool returnsWithoutWaiting(tapestrine::effect::EngineGate& gate, const std::function<void()>& call,
                                  const std::function<void()>& letGo) {
    GateTakes takes(gate);
    std::atomic<bool> returned{false};
    std::thread other([&] {
        takes.countThisThread();
        call();
        returned.store(true);
    });
    while (!returned.load() && takes.takes() == 0) std::this_thread::yield();
    letGo();
    other.join();
    return takes.takes() == 0;
}
