// The inside of runSequence (editor_session.h): one run's host, effect, audio thread and window,
// the steps (editor_session_steps.cpp) and the picture checks (editor_session_checks.cpp).
//
// Test code only; it allocates. Everything runs on the test's thread (the host's GUI and other
// threads) but the blocks, MIDI events and audio-thread sets, which run on the LockStepAudio.
#pragma once

#include <vector>

#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/os/registry_memory_store.h"
#include "tests/editor/editor_session.h"
#include "tests/support/lockstep_audio.h"
#include "tests/support/recording_host.h"

namespace editortest {

// A picture with the parts of it that may rightly differ.
struct Shot {
    Picture picture;
    std::vector<CRect> masked;
};

class SessionRun {
public:
    SessionRun(guitest::HostWindow& window, const ProgramSource& programs);
    ~SessionRun();
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    // The step; what the open it makes showed goes to findings.
    void apply(const Step& step, int number);
    // The end of the run: the live window settled against a fresh editor, in both views.
    void finalCheck();
    const std::vector<Finding>& findings() const { return found; }

private:
    VEK417Editor& editorOf(VEK417& effect) const;
    bool isOpen() const;
    void idle();
    // One block of silence on the audio thread; with turnAt > 0 and the window open, an idle at the
    // block's turnAt-th tick read. True when that idle ran.
    bool block(int turnAt);
    // count blocks with an idle after every `every`-th, or inside it (turnAt); before each block
    // beforeBlock(b) runs (a ramp's set).
    template <typename BeforeBlock>
    void blocks(int count, int every, int turnAt, BeforeBlock beforeBlock);
    void hostSet(int32_t index, float value, bool audioThread);
    void loadProgram(const Step& step);
    // A press, a move by (dx, dy) and a release at the centre of the control of tag that effect's
    // window shows; false when it shows none.
    bool dragControl(VEK417& effect, int32_t tag, int dx, int dy);
    void click(VEK417& effect, const CPoint& where);
    void drag(VEK417& effect, const CPoint& from, const CPoint& to);

    // Opens effect's window and checks its first frame against its settled picture (checks); false
    // when the picture never held still.
    bool open(VEK417& effect, const std::string& which);
    // Idles (and with `blocks`, blocks) until the picture holds still; false (and a finding) when it
    // never does.
    bool settle(VEK417& effect, bool blocks, Shot& shot, const std::string& which);
    Shot shotOf(VEK417Editor& editor);
    std::vector<CRect> maskedOf(VEK417Editor& editor);
    // A finding of the check `text` tells, in editor's window (its view, the control first hit).
    void note(Finding::Kind kind, VEK417Editor& editor, const Difference& difference, std::string text,
              const std::string& detail = "");

    guitest::HostWindow& window;
    const ProgramSource& programs;
    tapestrine::os::MemoryRegistryStore registry;
    LockStepAudio audio{1000};
    RecordingHost host;
    VEK417* live = nullptr;
    std::vector<float> left, right;
    std::vector<Finding> found;
};

}  // namespace editortest
