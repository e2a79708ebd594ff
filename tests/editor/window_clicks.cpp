// The window-click fixture (see window_clicks.h).
#include "tests/editor/window_clicks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "effect/dsp/engine_hold.h"
#include "effect/vek417.h"

namespace editortest {
namespace {

// Equal bytes give equal digests. That lets whole chunks and bank files be compared as one number.
size_t digestOf(const void* bytes, size_t size) {
    return std::hash<std::string_view>()(std::string_view(static_cast<const char*>(bytes), size));
}

// Tags outside 0..kNumParams-1 get a plain "tag N" instead of a parameter name.
std::string nameOfTag(int32_t tag) {
    return tag >= 0 && tag < kNumParams ? parameterIndexName(tag) : "tag " + std::to_string(tag);
}

// Values that differ, told as one failure when it goes out of scope.
class Differences {
public:
    Differences(const char* what, const std::string& referenceName) : what(what), referenceName(referenceName) {}
    // One ADD_FAILURE for all differences, not one per value. Nothing is reported when none were
    // added.
    ~Differences() {
        if (count > 0) ADD_FAILURE() << count << " " << what << " otherwise than " << referenceName << ":" << listed;
    }
    void add(const std::string& name, const std::string& seen, const std::string& expected) {
        // Every difference is counted, but only the first six are written out.
        if (++count <= 6) listed += "\n  " + name + " " + seen + " where it is " + expected;
    }

private:
    const char* what;
    std::string referenceName;
    std::string listed;
    int count = 0;
};

}  // namespace

// Order matters here. The old instance goes first, and the clock and the editor's static scroll
// positions are reset so nothing carries over from a previous test. The host transport is set
// before the effect is created. The effect is suspended while the sample rate and block size are
// set and resumed only after them.
void ClickTest::startOver(double hostBpm, float newRate, int32_t newFrames) {
    rate = newRate;
    frames = newFrames;
    closeInstance();
    clock.set(100000);
    VEK417Editor::bannerScrollPos = 0;
    VEK417Editor::aboutScrollPos = 0;
    VstTimeInfo transport{};
    transport.sampleRate = rate;
    transport.tempo = hostBpm;
    transport.flags = kVstTempoValid;
    host.setTimeInfo(transport);
    effect = createStartedEffect(host);
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
    e->dispatcher(e, effSetBlockSize, 0, frames, nullptr, 0.0f);
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    openDisplay();
    idle();
}

// The member is cleared before closing, so a second call returns at once.
void ClickTest::closeInstance() {
    if (!effect) return;
    VEK417* closing = effect;
    effect = nullptr;
    closeEffect(closing);
}

// One block of silence of frames frames, processed in place: input and output are the same
// buffers.
void ClickTest::block() {
    std::vector<float> l(size_t(frames), 0.0f), r(size_t(frames), 0.0f);
    float* io[2] = {l.data(), r.data()};
    AEffect* e = effect->getAeffect();
    e->processReplacing(e, io, io, frames);
}

// Each write gets a block and an idle after it. Four more blocks with idles then follow the last
// write.
void ClickTest::playSetUp(const Writes& setUp) {
    AEffect* e = effect->getAeffect();
    for (const auto& [index, value] : setUp) {
        e->setParameter(e, index, value);
        block();
        idleAfter(kIdleMs);
    }
    for (int b = 0; b < 4; ++b) {
        block();
        idleAfter(kIdleMs);
    }
}

// Controls are recorded as tag and value in the editor's order, because expectAlike compares them
// by position. When files is false, the bank and preset fields stay empty.
ShownAndSaved ClickTest::look(bool files) {
    ShownAndSaved seen;
    seen.picture = pictureOf(*frame());
    seen.valueLine = valueLine();
    seen.hintLine = hintLine();
    for (CControl* control : editor()->controls()) seen.controls.emplace_back(control->getTag(), control->getValue());
    AEffect* e = effect->getAeffect();
    for (VstInt32 k = 0; k < e->numParams; ++k) {
        seen.readBacks.push_back(e->getParameter(e, k));
        seen.texts.push_back(text(k));
    }
    void* chunk = nullptr;
    const VstIntPtr chunkSize = e->dispatcher(e, effGetChunk, 0, 0, &chunk, 0.0f);
    EXPECT_GT(chunkSize, 0) << "the host got no chunk";
    if (chunk && chunkSize > 0) seen.hostChunk = digestOf(chunk, size_t(chunkSize));
    if (!files) return seen;
    // Each blob is freed with free after use. The bank keeps only its digest, while the preset
    // keeps its full bytes.
    tapestrine::editor::GuiThreadScope gui;
    void* blob = nullptr;
    int32_t size = editor()->saveBankBlob(&blob);
    if (blob && size > 0) seen.bankFile = digestOf(blob, size_t(size));
    std::free(blob);
    blob = nullptr;
    size = editor()->savePresetBlob(&blob);
    if (blob && size > 0) seen.presetFile.assign(static_cast<uint8_t*>(blob), static_cast<uint8_t*>(blob) + size);
    std::free(blob);
    EXPECT_NE(seen.bankFile, 0u);
    EXPECT_FALSE(seen.presetFile.empty());
    return seen;
}

std::string ClickTest::text(int32_t index) {
    // The buffer is zero-filled, so a reply that writes nothing reads as an empty string.
    char text[kVstMaxParamStrLen * 4] = {};
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effGetParamDisplay, index, 0, text, 0.0f);
    return text;
}

float ClickTest::editorReads(int32_t index) {
    tapestrine::editor::GuiThreadScope gui;
    return effect->getParameterInternal(index);
}

// Pixels must match exactly (tolerance 0), and floats are compared with !=. Per-control and
// per-parameter mismatches are gathered into one failure each by Differences.
void ClickTest::expectAlike(const ShownAndSaved& seen, const ShownAndSaved& reference, const std::string& referenceName) {
    const Difference d = differenceBeyond(seen.picture, reference.picture, 0);
    EXPECT_EQ(d.pixels, 0) << "the window's picture differs from " << referenceName << "'s: " << d;
    EXPECT_EQ(seen.valueLine, reference.valueLine) << "the display's value line";
    EXPECT_EQ(seen.hintLine, reference.hintLine) << "the display's hint line";
    // The ASSERT ends the check here if the control counts differ, since comparing by index would
    // then pair the wrong controls.
    ASSERT_EQ(seen.controls.size(), reference.controls.size());
    Differences controls("controls of the window show", referenceName);
    for (size_t i = 0; i < reference.controls.size(); ++i) {
        const auto& [tag, value] = seen.controls[i];
        if (value != reference.controls[i].second)
            controls.add("#" + std::to_string(i) + " (" + nameOfTag(tag) + ")", std::to_string(value),
                         std::to_string(reference.controls[i].second));
    }
    Differences readBacks("host parameters read back", referenceName);
    Differences texts("host parameters' texts read", referenceName);
    for (size_t k = 0; k < reference.readBacks.size(); ++k) {
        const char* name = parameterIndexName(int32_t(k));
        if (seen.readBacks[k] != reference.readBacks[k])
            readBacks.add(name, std::to_string(seen.readBacks[k]), std::to_string(reference.readBacks[k]));
        if (seen.texts[k] != reference.texts[k]) texts.add(name, seen.texts[k], reference.texts[k]);
    }
    EXPECT_EQ(seen.hostChunk, reference.hostChunk) << "the host's chunk differs from " << referenceName << "'s";
    EXPECT_EQ(seen.bankFile, reference.bankFile) << "a bank file differs from " << referenceName << "'s";
    EXPECT_TRUE(seen.presetFile == reference.presetFile) << "a preset file differs from " << referenceName << "'s";
}

const char* nameOf(HostPath path) {
    switch (path) {
        case HostPath::kSuspended:
            return "suspended";
        case HostPath::kBlocksOf512:
            return "the host playing blocks of 512";
        case HostPath::kBlocksOf8192:
            return "the host playing blocks of 8192";
        case HostPath::kBlocksThatVary:
            return "the host playing blocks of sizes that vary";
        case HostPath::kPaused:
            return "the host paused";
        case HostPath::kRightAfterAResume:
            return "right after a resume";
    }
    // For a value outside the enum.
    return "";
}

// Suspended, paused and right after a resume run no blocks of their own.
bool blocksRun(HostPath path) {
    return path == HostPath::kBlocksOf512 || path == HostPath::kBlocksOf8192 || path == HostPath::kBlocksThatVary;
}

void PlayedClickTest::start(const Writes& setUp, HostPath path) {
    // The host's largest block: processing counts as paused only after four of them without one.
    const int32_t largest = path == HostPath::kBlocksOf8192 || path == HostPath::kBlocksThatVary ? 8192 : 512;
    startOver(120.0, kPlayedRate, largest);
    playSetUp(setUp);
    AEffect* e = effect->getAeffect();
    if (path == HostPath::kSuspended) e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
    path_ = path;
    variedSizes_.seed(417);
    // Seeding once per start makes the varying block sizes repeat identically on every run. With
    // no blocks, the countdown stays 0.
    usToNextBlock_ = blocksRun(path) ? blockPeriodUs(nextBlockFrames()) : 0;
    usSinceIdle_ = 0;
    elapsedUs_ = 0;
    // Simulated time runs one millisecond past the stall limit of an 8192-frame block. On paths
    // without blocks, that limit has then run out before the engine's verdict is checked below.
    pass(tapestrine::dsp::blockStallLimitMs(8192, kPlayedRate) + 1);
    // The resume comes after the wait, so it is the most recent thing the engine saw.
    if (path == HostPath::kRightAfterAResume) {
        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    }
    EXPECT_EQ(tapestrine::dsp::blocksTakeChanges(effect->getEngine()), blocksRun(path))
        << "whether blocks take changes";
}

void PlayedClickTest::playOn() {
    AEffect* e = effect->getAeffect();
    if (path_ == HostPath::kSuspended) e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    // If the countdown is still 0 from a path without blocks, the next pass plays a block at once
    // in a zero-length step.
    path_ = HostPath::kBlocksOf512;
    for (int b = 0; b < 3; ++b) {
        block();
        idleAfter(kIdleMs);
    }
}

// Time is kept in microseconds. Each step ends at whichever comes first: the next idle, the next
// block or the end. The clock moves by the change in whole milliseconds, so fractions carry over.
// For example, elapsed 999 µs plus a 2 µs step advances the clock by 1 ms.
void PlayedClickTest::pass(uint32_t ms) {
    constexpr int64_t kIdleUs = int64_t(kIdleMs) * 1000;
    int64_t left = int64_t(ms) * 1000;
    while (left > 0) {
        int64_t step = std::min(left, kIdleUs - usSinceIdle_);
        if (blocksRun(path_)) step = std::min(step, usToNextBlock_);
        clock.advance(uint32_t((elapsedUs_ + step) / 1000 - elapsedUs_ / 1000));
        elapsedUs_ += step;
        left -= step;
        usSinceIdle_ += step;
        if (blocksRun(path_)) {
            usToNextBlock_ -= step;
            // When a block and an idle fall on the same step, the block plays first.
            if (usToNextBlock_ == 0) {
                const int32_t size = nextBlockFrames();
                playBlock(size);
                usToNextBlock_ = blockPeriodUs(size);
            }
        }
        if (usSinceIdle_ == kIdleUs) {
            usSinceIdle_ = 0;
            idle();
        }
    }
}

// Places the next block of blockFrames exactly ms milliseconds after return. If that block is no
// further than ms away, or an idle would land on it (their gap a whole multiple of kIdleMs), the
// loop passes through it and tries the next one. For example, with a block 12 ms away, ms 5 and no
// idle on it, 7 ms pass.
void PlayedClickTest::placeBlockOf(int32_t blockFrames, uint32_t ms) {
    for (;;) {
        const uint32_t toBlock = msToNextBlockOf(blockFrames);
        const int32_t idleToBlock = int32_t(toBlock) - int32_t(msToNextIdle());
        const bool idleWithBlock = idleToBlock >= 0 && idleToBlock % int32_t(kIdleMs) == 0;
        if (toBlock > ms && !idleWithBlock) {
            pass(toBlock - ms);
            return;
        }
        pass(toBlock);
    }
}

// Without running blocks, the changes are sent at the moment a block of frames frames would fall.
// With blocks running, they are queued for playBlock and time is passed up to that block, rounded
// up to a whole millisecond.
void PlayedClickTest::passToNextBlock(const ControlChanges& changes) {
    if (!blocksRun(path_)) {
        pass(msToNextBlockOf(frames));
        for (const auto& [controller, value] : changes) sendControlChange(controller, value);
        return;
    }
    nextBlockEvents_ = changes;
    pass(uint32_t((usToNextBlock_ + 999) / 1000));
}

void PlayedClickTest::restartHost() {
    AEffect* e = effect->getAeffect();
    const bool suspended = path_ == HostPath::kSuspended;
    // The mains state is toggled away and back, so the host ends as it began, with kRestartMs
    // passing in between.
    e->dispatcher(e, effMainsChanged, 0, suspended ? 1 : 0, nullptr, 0.0f);
    pass(kRestartMs / 2);
    e->dispatcher(e, effMainsChanged, 0, suspended ? 0 : 1, nullptr, 0.0f);
    pass(kRestartMs / 2);
}

void PlayedClickTest::clickAndLook(const std::string& what, ControlOf control, float down,
                                   const std::function<void(const std::string& event)>& look) {
    CControl* target = control(*editor());
    ASSERT_NE(target, nullptr) << what;
    const CRect r = target->getViewSize();
    // The press lands at the horizontal middle and at the fraction down of the height from the
    // top. For example, with top 40, bottom 113 and down 0.5, y is floor(76.5) = 76.
    const CPoint at(std::floor((r.left + r.right) / 2), std::floor(r.top + down * (r.bottom - r.top)));
    mouseEnters(at);
    mouseDown(at);
    look(what + ": press");
    // Time passes during the hold, so blocks and idles run while the button is down.
    pass(kHoldMs);
    mouseUp(at);
    look(what + ": release");
    mouseLeaves();
}

uint32_t PlayedClickTest::msToNextBlockOf(int32_t blockFrames) const {
    const int64_t period = blockPeriodUs(blockFrames);
    // The block grid is counted from elapsed time 0 in periods of blockFrames. It is not the
    // running countdown.
    const int64_t toNext = period - elapsedUs_ % period;
    // Rounded up. Exactly on a block boundary this gives a full period, never 0.
    return uint32_t((toNext + 999) / 1000);
}

int32_t PlayedClickTest::nextBlockFrames() {
    if (path_ != HostPath::kBlocksThatVary) return frames;
    static constexpr int32_t kSizes[] = {64, 333, 512, 1024, 2048, 4096, 8192};
    // Uniform over the seven sizes, drawn from the generator seeded in start.
    return kSizes[std::uniform_int_distribution<size_t>(0, std::size(kSizes) - 1)(variedSizes_)];
}

int64_t PlayedClickTest::blockPeriodUs(int32_t blockFrames) {
    // Rounded to the nearest microsecond. For example, at a rate of 48000, 512 frames give 10667
    // µs.
    return int64_t(std::llround(1e6 * blockFrames / kPlayedRate));
}

void PlayedClickTest::playBlock(int32_t size) {
    // The host hands a block's events over just before its audio.
    for (const auto& [controller, value] : nextBlockEvents_) sendControlChange(controller, value);
    // Cleared so that queued changes go with one block only.
    nextBlockEvents_.clear();
    std::vector<float> l(size_t(size), 0.0f), r(size_t(size), 0.0f);
    float* io[2] = {l.data(), r.data()};
    AEffect* e = effect->getAeffect();
    e->processReplacing(e, io, io, size);
}

}  // namespace editortest
