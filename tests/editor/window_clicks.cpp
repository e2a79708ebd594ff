// The window-click fixture (see window_clicks.h).
#include "tests/editor/window_clicks.h"

#include <cstdlib>
#include <functional>
#include <string_view>

#include "effect/vek417.h"

namespace editortest {
namespace {

size_t digestOf(const void* bytes, size_t size) {
    return std::hash<std::string_view>()(std::string_view(static_cast<const char*>(bytes), size));
}

std::string nameOfTag(int32_t tag) {
    return tag >= 0 && tag < kNumParams ? parameterIndexName(tag) : "tag " + std::to_string(tag);
}

// Values that differ, told as one failure when it goes out of scope.
class Differences {
public:
    Differences(const char* what, const std::string& referenceName) : what(what), referenceName(referenceName) {}
    ~Differences() {
        if (count > 0) ADD_FAILURE() << count << " " << what << " otherwise than " << referenceName << ":" << listed;
    }
    void add(const std::string& name, const std::string& seen, const std::string& expected) {
        if (++count <= 6) listed += "\n  " + name + " " + seen + " where it is " + expected;
    }

private:
    const char* what;
    std::string referenceName;
    std::string listed;
    int count = 0;
};

}  // namespace

void ClickTest::startOver(double hostBpm, float newRate, int32_t newFrames) {
    rate = newRate;
    frames = newFrames;
    if (effect) {
        VEK417* closing = effect;
        effect = nullptr;
        closeEffect(closing);
    }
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

void ClickTest::block() {
    std::vector<float> l(size_t(frames), 0.0f), r(size_t(frames), 0.0f);
    float* io[2] = {l.data(), r.data()};
    AEffect* e = effect->getAeffect();
    e->processReplacing(e, io, io, frames);
}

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
    char text[kVstMaxParamStrLen * 4] = {};
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effGetParamDisplay, index, 0, text, 0.0f);
    return text;
}

void ClickTest::expectAlike(const ShownAndSaved& seen, const ShownAndSaved& reference, const std::string& referenceName) {
    const Difference d = differenceBeyond(seen.picture, reference.picture, 0);
    EXPECT_EQ(d.pixels, 0) << "the window's picture differs from " << referenceName << "'s: " << d;
    EXPECT_EQ(seen.valueLine, reference.valueLine) << "the display's value line";
    EXPECT_EQ(seen.hintLine, reference.hintLine) << "the display's hint line";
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

}  // namespace editortest
