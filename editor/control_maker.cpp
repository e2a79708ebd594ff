// ControlMaker (see control_maker.h).
#include "editor/control_maker.h"

#include "editor/editor_images.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/cbitmap.h"

namespace tapestrine::editor {

namespace {

// Frame counts of the image strips; frameHeight divides an image's height by the matching count.
constexpr int32_t kKnobFrames = 101;
constexpr int32_t kEditBarFrames = 41;
constexpr int32_t kHorizontalBarFrames = 37;
constexpr int32_t kDelayBarFrames = 201;
constexpr int32_t kButtonFrames = 2;

// The offset into the image that every strip control here starts from.
const CPoint kNoOffset(0, 0);

}  // namespace

// The editor is the listener of every control made here.
ControlMaker::ControlMaker(VEK417Editor& editor, EditorImages& images)
    : editor(editor), images(images), frame(editor.getFrame()), listener(&editor) {}

float ControlMaker::v(int32_t index) const {
    VEK417* effect = editor.owner();
    // Answers 0 when the editor has no effect.
    return effect ? effect->getParameterInternal(index) : 0.0f;
}

ControlTable& ControlMaker::table() {
    return editor.controlTable;
}

CBitmap* ControlMaker::bitmap(int32_t image) {
    return images.get(image);
}

int32_t ControlMaker::frameHeight(int32_t image, int32_t frames) {
    // Integer division: a strip 4040 pixels tall of 101 frames gives 40. The image must exist,
    // since its bitmap is read without a check.
    return static_cast<int32_t>(bitmap(image)->getHeight()) / frames;
}

Setup<CNewOnOffButton> ControlMaker::onOff(const CRect& rect, int32_t tag, int32_t image, int32_t style) {
    // Each maker builds its control with the editor as listener and hands the new control to made.
    return made(new CNewOnOffButton(rect, listener, tag, bitmap(image), style));
}

Setup<COnOffButtonRight> ControlMaker::onOffRight(const CRect& rect, int32_t tag, int32_t image,
                                                  int32_t listenerOrder) {
    return made(new COnOffButtonRight(rect, listener, tag, bitmap(image), listenerOrder));
}

Setup<CNewKickButton> ControlMaker::kick(const CRect& rect, int32_t tag, int32_t image) {
    // Two frames, so each frame is half the image's height.
    return made(new CNewKickButton(rect, listener, tag, frameHeight(image, kButtonFrames), bitmap(image), kNoOffset));
}

Setup<CQuickKickButton> ControlMaker::quickKick(const CRect& rect, int32_t tag, int32_t image) {
    return made(new CQuickKickButton(rect, listener, tag, frameHeight(image, kButtonFrames), bitmap(image), kNoOffset));
}

// Takes no image, so there is no frame height to work out.
Setup<CInvisableKickButton> ControlMaker::clickArea(const CRect& rect, int32_t tag) {
    return made(new CInvisableKickButton(rect, listener, tag));
}

Setup<CNewVerticalSwitch> ControlMaker::verticalSwitch(const CRect& rect, int32_t tag, int32_t image, int32_t frames,
                                                       int32_t positions) {
    // The caller gives both the frame count and the number of switch positions, and the frame
    // height comes from that count.
    return made(new CNewVerticalSwitch(rect, listener, tag, frames, frameHeight(image, frames), positions,
                                       bitmap(image), kNoOffset));
}

Setup<CNewHorizontalSwitch> ControlMaker::horizontalSwitch(const CRect& rect, int32_t tag, int32_t image,
                                                           int32_t frames, int32_t positions) {
    return made(new CNewHorizontalSwitch(rect, listener, tag, frames, frameHeight(image, frames), positions,
                                         bitmap(image), kNoOffset));
}

Setup<CNewMovieBitmap> ControlMaker::movie(const CRect& rect, int32_t tag, int32_t image, int32_t frames) {
    return made(new CNewMovieBitmap(rect, listener, tag, frames, frameHeight(image, frames), bitmap(image), kNoOffset));
}

Setup<CMovieBitmapButton> ControlMaker::movieButton(const CRect& rect, int32_t tag, int32_t image, int32_t frames) {
    return made(
        new CMovieBitmapButton(rect, listener, tag, frames, frameHeight(image, frames), bitmap(image), kNoOffset));
}

Setup<CAnimKnob3> ControlMaker::knob(const CRect& rect, int32_t tag, int32_t image) {
    // Knobs and list knobs both use 101 frames of one image.
    return made(new CAnimKnob3(rect, listener, tag, kKnobFrames, frameHeight(image, kKnobFrames), bitmap(image)));
}

Setup<CAnimKnob3_5> ControlMaker::listKnob(const CRect& rect, int32_t tag, int32_t image) {
    return made(new CAnimKnob3_5(rect, listener, tag, kKnobFrames, frameHeight(image, kKnobFrames), bitmap(image)));
}

Setup<CInvisableKnob> ControlMaker::dragArea(const CRect& rect, int32_t tag) {
    return made(new CInvisableKnob(rect, listener, tag));
}

Setup<CBarAnimKnob> ControlMaker::bar(const CRect& rect, int32_t tag, int32_t image, const CRect& group) {
    // The edit-row bars use 41 frames and pass group on to the bar.
    return made(new CBarAnimKnob(rect, listener, tag, kEditBarFrames, frameHeight(image, kEditBarFrames), bitmap(image),
                                 kNoOffset, group));
}

Setup<CBarAnimKnobValue> ControlMaker::listBar(const CRect& rect, int32_t tag, int32_t image, const CRect& group) {
    return made(new CBarAnimKnobValue(rect, listener, tag, kEditBarFrames, frameHeight(image, kEditBarFrames),
                                      bitmap(image), kNoOffset, group));
}

Setup<CBarHorizintalKnob> ControlMaker::horizontalBar(const CRect& rect, int32_t tag, int32_t image) {
    // Horizontal bars use 37 frames.
    return made(new CBarHorizintalKnob(rect, listener, tag, kHorizontalBarFrames,
                                       frameHeight(image, kHorizontalBarFrames), bitmap(image), kNoOffset));
}

Setup<CFocusHorizintalKnob> ControlMaker::delayBar(const CRect& rect, int32_t tag, int32_t image, int32_t borderInset,
                                                   const CRect& group) {
    // Delay bars use 201 frames, with borderInset and group passed on unchanged.
    return made(new CFocusHorizintalKnob(rect, listener, tag, kDelayBarFrames, frameHeight(image, kDelayBarFrames),
                                         bitmap(image), kNoOffset, borderInset, group));
}

Setup<CVEK417LoopSelector> ControlMaker::selector(const CRect& rect, int32_t tag, int32_t image, int32_t entries) {
    // Selectors take the whole image and their number of entries, with no frame height.
    return made(new CVEK417LoopSelector(rect, listener, tag, bitmap(image), entries));
}

Setup<CVEK417LoopSelectorWithList> ControlMaker::listSelector(const CRect& rect, const CRect& listRect, int32_t tag,
                                                              int32_t strip, int32_t hoverImage, int32_t selectedImage,
                                                              int32_t entries) {
    // Three images: the strip, the hover picture and the selected picture.
    return made(new CVEK417LoopSelectorWithList(rect, listRect, listener, tag, bitmap(strip), bitmap(hoverImage),
                                                bitmap(selectedImage), entries));
}

Setup<CLoopButtonFB> ControlMaker::modeButton(const CRect& rect, int32_t tag, int32_t image) {
    return made(new CLoopButtonFB(rect, listener, tag, bitmap(image)));
}

Setup<CBigText_2> ControlMaker::valueLine(const CRect& rect, int32_t tag, int32_t background, int32_t font,
                                          int32_t separators) {
    // Three images: the background, the font and the separators.
    return made(new CBigText_2(rect, listener, tag, bitmap(background), bitmap(font), bitmap(separators)));
}

Setup<CSmallText_2> ControlMaker::hintLine(const CRect& rect, int32_t tag, int32_t font) {
    return made(new CSmallText_2(rect, listener, tag, bitmap(font)));
}

Setup<CDelayTimeVolume> ControlMaker::graphBar(const CRect& rect, int32_t tag, int32_t background, int32_t rows,
                                               int8_t tapNumber) {
    // A background of 0 gives the bar no strip, so its setGraphMode changes nothing; the other
    // makers pass their image straight to bitmap.
    return made(new CDelayTimeVolume(rect, listener, tag, background ? bitmap(background) : nullptr, rows, tapNumber));
}

}  // namespace tapestrine::editor
