// Display images that are pressed or chosen: the MIDI row, the steppers and arrows, the tap lamps,
// the graph key, the modulation keys and the display's switches and source selector. All are keys
// in the display's ink (see drawDisplayKey): pressed, on or chosen means filled.
#include "resources/generator/lcd_pixels.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

// clang-format off
const Icon kArrowUpFromTray = {
    "...#...",
    "..###..",
    ".#.#.#.",
    "...#...",
    "...#...",
    "#.....#",
    "#######"};
const Icon kArrowDownToTray = {
    "...#...",
    "...#...",
    ".#.#.#.",
    "..###..",
    "...#...",
    "#.....#",
    "#######"};
const Icon kCross = {
    "#...#",
    ".#.#.",
    "..#..",
    ".#.#.",
    "#...#"};
const Icon kMinus = {"#####"};
const Icon kPlus = {
    "..#..",
    "..#..",
    "#####",
    "..#..",
    "..#.."};
const Icon kLeft = {
    "...#",
    "..##",
    ".###",
    "####",
    ".###",
    "..##",
    "...#"};
const Icon kRight = {
    "#...",
    "##..",
    "###.",
    "####",
    "###.",
    "##..",
    "#..."};
const Icon kTapStems = {
    "....##.......",
    "....##.......",
    "....##....##.",
    ".##.##....##.",
    ".##.##....##.",
    ".##.##.##.##.",
    ".##.##.##.##.",
    ".##.##.##.##.",
    "#############"};
// One picture per wave key, in frame order; heights differ (7, 7, 6, 5, 6 rows), and centredIcon
// places each inside its 15 x 11 key.
const Icon kWaves[5] = {
    {"..##.......",
     ".#..#......",
     "#....#.....",
     ".....#.....",
     "......#...#",
     "......#..#.",
     ".......##.."},
    {"..####.....",
     "..#..#.....",
     "..#..#.....",
     "..#..#.....",
     "..#..#.....",
     "..#..#.....",
     "###..######"},
    {".....#.....",
     "....#.#....",
     "...#...#...",
     "..#.....#..",
     ".#.......#.",
     "#.........#"},
    {"....#....#",
     "...##...##",
     "..#.#..#.#",
     ".#..#.#..#",
     "#...##...#"},
    {"..####.....",
     "..#..#.....",
     "..#..#.###.",
     "..#..#.#.##",
     "###..#.#...",
     ".....###..."},
};
// clang-format on

// A two-frame key: frame 0 outlined (off, released), frame 1 filled (on, pressed).
void twoStateKey(Image& img, const std::function<void(Image&, FrameBox, Rgba)>& content, bool outlined = true) {
    // Only frames 0 and 1 are painted, whatever img.frames() reports; the second key flag, k == 1,
    // makes frame 1 the filled one.
    for (int k = 0; k < 2; ++k) {
        const FrameBox b = img.frame(k);
        // The content draws in whatever ink drawDisplayKey hands it, so the same text or icon
        // serves the outlined and the filled state; b is captured by reference and stays valid for
        // the call.
        drawDisplayKey(img, b, {outlined, k == 1}, [&](Rgba ink) { content(img, b, ink); });
    }
}

// Passing outlined = false drops the outline in both frames; only the MIDI light's registration
// does so.
void textKey(Image& img, const std::string& text, bool outlined = true) {
    twoStateKey(
        img, [&](Image& im, FrameBox b, Rgba ink) { centredText(im, b, text, ink); }, outlined);
}

void iconKey(Image& img, const Icon& icon) {
    twoStateKey(img, [&](Image& im, FrameBox b, Rgba ink) { centredIcon(im, b, icon, ink); });
}

// A lamp with the tap's number: dim when off, a filled key when on.
void tapLed(Image& img, int tap) {
    // char('0' + tap) gives one digit only for 0-9; the registration passes taps 1-8, so tap 3
    // yields "3".
    const std::string digit(1, char('0' + tap));
    // Unlike twoStateKey, the whole image is laid on the face first, because frame 0 gets no key,
    // only the ghost digit.
    img.fillRect(0, 0, img.width(), img.height(), kLcdFace);
    centredText(img, img.frame(0), digit, kLcdGhost);
    // Frame 1 is a filled key without the outline flag, with the digit in the key's ink.
    drawDisplayKey(img, img.frame(1), {false, true}, [&](Rgba ink) { centredText(img, img.frame(1), digit, ink); });
}

// A row or column of keys of which frame k fills key k.
struct Segment {
    // An offset within each frame; segmentedSwitch adds the frame's origin before drawing.
    FrameBox box;  // relative to the frame
    std::function<void(Image&, FrameBox, Rgba)> content;
};

// In frame k every segment is drawn outlined and only segment k is filled, so frame 1 of the time
// switch fills NOTE; a frame numbered past the last segment shows none filled.
void segmentedSwitch(Image& img, const std::vector<Segment>& segments) {
    img.fillRect(0, 0, img.width(), img.height(), kLcdFace);
    for (int k = 0; k < img.frames(); ++k) {
        const FrameBox f = img.frame(k);
        for (size_t s = 0; s < segments.size(); ++s) {
            // A segment at (28, 0) in a frame whose origin is (fx, fy) lands at (fx + 28, fy),
            // keeping its own size.
            const FrameBox b{f.x + segments[s].box.x, f.y + segments[s].box.y, segments[s].box.w, segments[s].box.h};
            drawDisplayKey(img, b, {true, int(s) == k}, [&](Rgba ink) { segments[s].content(img, b, ink); });
        }
    }
}

// t is captured by value because the returned function is called from segmentedSwitch long after
// this argument is gone.
std::function<void(Image&, FrameBox, Rgba)> text(std::string t) {
    return [t](Image& im, FrameBox b, Rgba ink) { centredText(im, b, t, ink); };
}

// Three 27-pixel keys at x 0, 28 and 56 leave one-pixel gaps; the row spans 83 pixels.
void timeTempoSync(Image& img) {
    segmentedSwitch(img,
                    {{{0, 0, 27, 11}, text("TIME")}, {{28, 0, 27, 11}, text("NOTE")}, {{56, 0, 27, 11}, text("SYNC")}});
}

// The same layout stacked: 11-pixel keys at y 0, 12 and 24.
void meterMode(Image& img) {
    segmentedSwitch(img,
                    {{{0, 0, 21, 11}, text("IN")}, {{0, 12, 21, 11}, text("OUT")}, {{0, 24, 21, 11}, text("CMP")}});
}

void waveSwitch(Image& img) {
    std::vector<Segment> s;
    // Five 15-pixel keys at a pitch of 16, the last at x 64; w is captured by value so each key
    // keeps its own wave.
    for (int w = 0; w < 5; ++w) {
        s.push_back(
            {{16 * w, 0, 15, 11}, [w](Image& im, FrameBox b, Rgba ink) { centredIcon(im, b, kWaves[w], ink); }});
    }
    segmentedSwitch(img, s);
}

// One entry per frame, each an outlined key with its name.
void sourceSelector(Image& img) {
    // names[k] is read for each frame, so the image must have no more than ten frames, in this
    // order.
    const char* names[10] = {"IN", "TAP1", "TAP2", "TAP3", "TAP4", "TAP5", "TAP6", "TAP7", "TAP8", "OUT"};
    for (int k = 0; k < img.frames(); ++k) {
        const FrameBox b = img.frame(k);
        // Every entry is an outlined key and none is filled: each frame shows one choice rather
        // than a pressed state.
        drawDisplayKey(img, b, {true, false}, [&](Rgba ink) { centredText(img, b, names[k], ink); });
    }
}

}  // namespace

void registerLcdKeyPainters() {
    registerPainter(kImageMidiLight, [](Image& i) { textKey(i, "MIDI", false); });
    registerPainter(kImageMidiLearn, [](Image& i) { textKey(i, "LEARN"); });
    registerPainter(kImageMidiLoad, [](Image& i) { iconKey(i, kArrowUpFromTray); });
    registerPainter(kImageMidiSave, [](Image& i) { iconKey(i, kArrowDownToTray); });
    registerPainter(kImageMidiReset, [](Image& i) { iconKey(i, kCross); });
    registerPainter(kImageStepDown, [](Image& i) { iconKey(i, kMinus); });
    registerPainter(kImageStepUp, [](Image& i) { iconKey(i, kPlus); });
    registerPainter(kImageEditRowLeft, [](Image& i) { iconKey(i, kLeft); });
    registerPainter(kImageEditRowRight, [](Image& i) { iconKey(i, kRight); });
    registerPainter(kImageNumMod, [](Image& i) { textKey(i, "N"); });
    registerPainter(kImageDenomMod, [](Image& i) { textKey(i, "D"); });
    registerPainter(kImageGraphButton, [](Image& i) { iconKey(i, kTapStems); });
    registerPainter(kImageActiveMod, [](Image& i) { textKey(i, "MOD"); });
    registerPainter(kImageSynchroMod, [](Image& i) { textKey(i, "SYNC"); });
    // The eight lamp ids are taken as consecutive from kImageTapLed1, so tap 8 registers
    // kImageTapLed1 + 7; tap is captured by value so each lamp paints its own number.
    for (int tap = 1; tap <= 8; ++tap) {
        registerPainter(kImageTapLed1 + tap - 1, [tap](Image& i) { tapLed(i, tap); });
    }
    registerPainter(kImageTimeTempoSyncSwitch, timeTempoSync);
    registerPainter(kImageMeterModeSwitch, meterMode);
    registerPainter(kImageWaveModSwitch, waveSwitch);
    registerPainter(kImageSourceModSelector, sourceSelector);
}

}  // namespace tapestrine::imagegen
