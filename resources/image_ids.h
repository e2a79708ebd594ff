// The editor's images: every PNG resource id with its size, frame count, frame layout and role.
//
// One table, kImageTable, read by the image generator (which draws each entry at exactly this size),
// by the embedding (which stores one PNG per entry) and by the tests. The editors address images by
// these ids; a strip's frame size is its size divided by the frame count along its layout.
// Header only, constants only: usable from any thread, allocates nothing.
#pragma once

#include <cstdint>

namespace tapestrine::resources {

// Ids are not contiguous and not in table order, so code looks an entry up with findImageInfo
// rather than by index. Only the TapLed and TapButton ranges are used arithmetically, as
// kImageTapLed1 + n and kImageTapButton1 + n in kImageTable.
enum ImageId : int32_t {
    // Window and display panel.
    kImageBackground = 12100,
    // A single frame, so frameHeight returns the full 111 rows.
    kImageLcdPanel = 170,
    // Two frames stacked vertically: 22 / 2 gives two 165 x 11 frames.
    kImageLcdCaption = 190,
    kImageLcdSeparator = 153,
    kImageLogo = 129,
    // Three frames: 219 / 3 = 73, so each graph mode gets a 306 x 73 background.
    kImageGraphBackground = 159,
    // Rotary knob strips, 101 frames each: frame 0 the minimum, frame 100 the maximum.
    kImageKnobInputGain = 196,
    // Knob strips divide their height by 101. For example, 5050 / 101 = 50, giving 50 x 50 frames
    // here, while the input gain knob is 51 wide. Frames are therefore not always square.
    kImageKnobOutputGain = 237,
    kImageKnobOutputMix = 195,
    // 4141 / 101 = 41 rows per frame at width 38.
    kImageKnobDampRev = 205,
    // 3939 / 101 = 39 rows per frame at width 40.
    kImageKnobAmtRev = 206,
    // 3535 / 101 = 35 rows per frame. Several knobs below share this strip height but differ in
    // width.
    kImageKnobAmtTap = 238,
    // 3434 / 101 = 34 rows per frame at width 35.
    kImageKnobGainTap = 133,
    kImageKnobWidthTap = 131,
    // The table marks this knob KnobCentred, so its value arc starts at the centre frame, not the
    // minimum.
    kImageKnobPanTap = 222,
    kImageKnobSaturationDrv = 223,
    kImageKnobDryWetRev = 224,
    kImageKnobCutFilter = 225,
    kImageKnobResoBandFilter = 226,
    kImageKnobGainFilter = 227,
    kImageKnobSourceFilter = 228,
    kImageKnobDepthFilter = 229,
    // 3636 / 101 = 36 rows per frame, the only knob strip of this height.
    kImageKnobGainFB = 134,
    kImageKnobPanLFB = 132,
    kImageKnobPanRFB = 231,
    kImageKnobCutFilterFB = 232,
    kImageKnobResoBandFilterFB = 233,
    kImageKnobSourceFilterFB = 234,
    kImageKnobDepthFilterFB = 235,
    kImageKnobSaturationDrvFB = 236,
    // Bar strips.
    kImageDelayTimeBar = 135,
    // 41 frames: 3321 / 41 = 81 rows per frame at width 10. This equals the height of the 5 x 81
    // LcdSeparator.
    kImageEditBarCentred = 180,
    kImageEditBarRising = 181,
    kImageEditBarWidth = 184,
    // 37 frames: 444 / 37 = 12 rows per frame at width 73. SpeedModBar has the same geometry but
    // fills from the start instead of the middle.
    kImagePhaseModBar = 182,
    kImageSpeedModBar = 183,
    // Two-state buttons: off above, on below.
    kImageOnOff = 197,
    kImageVariationRev = 248,
    kImageActiveRev = 208,
    // 24 / 2 gives each state 13 x 12.
    kImageAmtPostTap = 240,
    kImageTapToFB = 141,
    kImageLinkTap = 194,
    kImageActiveDrv = 198,
    kImagePrePostDrv = 204,
    // The entries from here through ActiveDrvFB in the table are all 21 x 60 strips, so each state
    // is 21 x 30.
    kImageActiveRevTap = 203,
    kImageActiveFilter = 201,
    kImagePhaseFilter = 142,
    kImageActiveFB = 210,
    kImageLinkPanFB = 193,
    kImageActiveDrvFB = 199,
    kImageActiveMod = 169,
    kImageSynchroMod = 187,
    kImageMidiLearn = 172,
    kImageGraphButton = 160,
    // The table defines taps 2 to 7 as kImageTapLed1 + 1 through + 6. Ids 145 through 152 must
    // therefore stay consecutive, with kImageTapLed8 equal to kImageTapLed1 + 7.
    kImageTapLed1 = 145,
    kImageTapLed8 = 152,
    // The same consecutive rule holds for ids 211 through 218. Each state is 62 / 2 = 31 rows by
    // 29.
    kImageTapButton1 = 211,
    kImageTapButton8 = 218,
    // Momentary buttons: released above, pressed below.
    kImageTapPad = 219,
    kImageTapPadLit = 220,
    kImagePanic = 243,
    kImageNumMod = 158,
    kImageDenomMod = 189,
    kImageEditRowLeft = 167,
    kImageEditRowRight = 168,
    kImageMidiLoad = 173,
    kImageMidiReset = 174,
    kImageMidiSave = 175,
    // 66 / 2 gives each state 15 x 33.
    kImageDelayStepDown = 137,
    kImageDelayStepUp = 138,
    kImageStepDown = 176,
    kImageStepUp = 177,
    // Multi-position switches: frame i is position i.
    kImageTapTempoSwitch = 221,
    kImageModeRevSwitch = 207,
    kImageTypeRevSwitch = 209,
    // Five positions, each 55 / 5 = 11 rows. The table's role lists them in frame order.
    kImageWaveModSwitch = 191,
    // Three positions, each 33 / 3 = 11 rows.
    kImageTimeTempoSyncSwitch = 188,
    // Three positions, each 105 / 3 = 35 rows by 21 columns.
    kImageMeterModeSwitch = 163,
    // Selectors: frame or cell i is entry i; flat overlays for the pop-up lists.
    kImageSourceModSelector = 186,
    // Nine frames, each 243 / 9 = 27 rows. The selector painter draws frame 0 with a dash and
    // frames 1-8 with the tap number.
    kImageSelectFBSelector = 241,
    // Three frames, each 81 / 3 = 27 rows, one per mode name drawn by the painter.
    kImageModeFBButton = 242,
    // Cells layout: 8 entries side by side, each 216 / 8 = 27 columns, while the height stays 30.
    kImageFilterTypeList = 143,
    // 162 / 6 = 27, so both lists use cells of the same width.
    kImageFBFilterTypeList = 144,
    // Overlays are one frame spanning the whole list width (216, or 162 for the feedback list),
    // not one cell.
    kImageFilterTypeHover = 249,
    kImageFilterTypeSelected = 250,
    kImageFBFilterTypeHover = 251,
    kImageFBFilterTypeSelected = 252,
    // Display panel items.
    kImageDigits = 185,
    // 73 frames: 803 / 73 = 11 rows of 145 columns.
    kImageLevelMeter = 192,
    // A two-frame Lamp: each state is 3 x 11.
    kImageClipLight = 178,
    kImageMeterLampLeft = 165,
    kImageMeterLampRight = 166,
    // Unlike the lamps around it, the table treats this as a two-position Switch, not a Lamp.
    kImageMeterLampSource = 164,
    kImageMidiLight = 171,
    // 11 frames of 77 / 11 = 7 rows.
    kImageEditRowIndicator = 179,
    // 22 frames of 2090 / 22 = 95 rows at width 17.
    kImageEditRowLabel = 161,
    // 19 frames of 380 / 19 = 20 rows, one per zoom step. gridColumnsForZoom distinguishes steps
    // only within 1-19.
    kImageZoomButton = 157,
    // 19 frames of 133 / 19 = 7 rows at width 306, matching the graph background width.
    kImageZoomLegend = 162,
    // Bitmap-font text displays.
    kImageBigTextBackground = 244,
    // 128 frames of 2048 / 128 = 16 rows at width 11, one per byte 0-127. This leaves room for the
    // 10 x 14 enlarged glyph.
    kImageBigFont = 245,
    // 4 frames of 64 / 4 = 16 rows, the same height as a BigFont frame and BigTextBackground.
    kImageBigSeparators = 246,
    // 128 frames of 896 / 128 = 7 rows at width 5, a Glyph5x7 per byte.
    kImageSmallFont = 247,
    // Preset row: three rows (normal, hover, pressed or off, hover, on); the rocker five.
    kImagePresetLoad = 19991,
    kImagePresetSave = 19995,
    kImageDefaultBank = 19990,
    kImageDefaultPreset = 19988,
    kImageManual = 19989,
    kImageHintsSwitch = 19979,
    // Five rows of 70 / 5 = 14, ordered as listed for ImageKind::Rocker.
    kImagePresetRocker = 19997,
};

// How a strip's frames lie: stacked top to bottom, or side by side (the pop-up list cells).
enum class FrameLayout : uint8_t { Vertical, Cells };

// What the frames mean, as far as a test or a viewer can check it.
enum class ImageKind : uint8_t {
    Picture,       // one picture, or frames whose meaning is a label or caption
    Knob,          // value 0..1 over the frames, value arc from the minimum
    KnobCentred,   // value 0..1 over the frames, value arc from the centre
    Bar,           // value 0..1 over the frames, filled from the start
    BarCentred,    // value 0..1 over the frames, filled from the middle
    OnOff,         // frame 0 off, frame 1 on
    Kick,          // frame 0 released, frame 1 pressed
    Lamp,          // frame 0 dark, frame 1 lit
    Switch,        // frame i is position i
    Selector,      // frame or cell i is entry i
    Overlay,       // one flat colour
    Glyphs,        // frame n is the glyph of byte n (digits: glyph code n)
    PresetButton,  // rows normal, hover, pressed (or off, hover, on)
    Rocker,        // rows idle, hover minus, hover plus, pressed minus, pressed plus
};

// One row of kImageTable. The size is the whole strip, and frames are counted along layout.
struct ImageInfo {
    // An ImageId value stored as int32_t, so the table can write kImageTapLed1 + n directly.
    int32_t id;
    const char* name;
    // The whole strip size, not one frame. The largest height in the table, 7236, fits in int16_t.
    int16_t width;
    int16_t height;
    // At least 1 in every table entry, because frameWidth and frameHeight divide by it.
    int16_t frames;
    // Decides which dimension frameWidth and frameHeight divide.
    FrameLayout layout;
    ImageKind kind;
    // Free text describing the image. The shown code does not interpret it.
    const char* role;
};

// Only Cells divides the width. For example, FilterTypeList gives 216 / 8 = 27, while Vertical
// strips return their full width. Integer division drops any remainder.
constexpr int16_t frameWidth(const ImageInfo& i) {
    return i.layout == FrameLayout::Cells ? int16_t(i.width / i.frames) : i.width;
}
// Only Vertical divides the height. For example, KnobInputGain gives 5050 / 101 = 50, while Cells
// lists keep their full 30 rows.
constexpr int16_t frameHeight(const ImageInfo& i) {
    return i.layout == FrameLayout::Vertical ? int16_t(i.height / i.frames) : i.height;
}

// clang-format off
inline constexpr ImageInfo kImageTable[] = {
    {kImageBackground, "Background", 870, 583, 1, FrameLayout::Vertical, ImageKind::Picture, "window background and preset row"},
    {kImageLcdPanel, "LcdPanel", 316, 111, 1, FrameLayout::Vertical, ImageKind::Picture, "display panel face"},
    {kImageLcdCaption, "LcdCaption", 165, 22, 2, FrameLayout::Vertical, ImageKind::Picture, "level meter scale between the meters"},
    {kImageLcdSeparator, "LcdSeparator", 5, 81, 1, FrameLayout::Vertical, ImageKind::Picture, "edge of the edit-row bars"},
    {kImageLogo, "Logo", 88, 34, 1, FrameLayout::Vertical, ImageKind::Picture, "product logo"},
    {kImageGraphBackground, "GraphBackground", 306, 219, 3, FrameLayout::Vertical, ImageKind::Picture, "graph view background, modes 1-3"},

    {kImageKnobInputGain, "KnobInputGain", 51, 5050, 101, FrameLayout::Vertical, ImageKind::Knob, "input gain"},
    {kImageKnobOutputGain, "KnobOutputGain", 50, 5050, 101, FrameLayout::Vertical, ImageKind::Knob, "output gain"},
    {kImageKnobOutputMix, "KnobOutputMix", 48, 5050, 101, FrameLayout::Vertical, ImageKind::Knob, "dry/wet mix"},
    {kImageKnobDampRev, "KnobDampRev", 38, 4141, 101, FrameLayout::Vertical, ImageKind::Knob, "reverb damping"},
    {kImageKnobAmtRev, "KnobAmtRev", 40, 3939, 101, FrameLayout::Vertical, ImageKind::Knob, "reverb amount"},
    {kImageKnobAmtTap, "KnobAmtTap", 33, 3535, 101, FrameLayout::Vertical, ImageKind::Knob, "tap feedback amount"},
    {kImageKnobGainTap, "KnobGainTap", 35, 3434, 101, FrameLayout::Vertical, ImageKind::Knob, "tap gain"},
    {kImageKnobWidthTap, "KnobWidthTap", 35, 3434, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "tap width"},
    {kImageKnobPanTap, "KnobPanTap", 35, 3434, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "tap balance"},
    {kImageKnobSaturationDrv, "KnobSaturationDrv", 38, 3535, 101, FrameLayout::Vertical, ImageKind::Knob, "tap drive"},
    {kImageKnobDryWetRev, "KnobDryWetRev", 37, 3535, 101, FrameLayout::Vertical, ImageKind::Knob, "tap reverb send"},
    {kImageKnobCutFilter, "KnobCutFilter", 35, 3434, 101, FrameLayout::Vertical, ImageKind::Knob, "tap filter frequency"},
    {kImageKnobResoBandFilter, "KnobResoBandFilter", 35, 3434, 101, FrameLayout::Vertical, ImageKind::Knob, "tap filter resonance"},
    {kImageKnobGainFilter, "KnobGainFilter", 35, 3535, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "tap filter gain"},
    {kImageKnobSourceFilter, "KnobSourceFilter", 30, 3535, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "tap filter modulation source"},
    {kImageKnobDepthFilter, "KnobDepthFilter", 38, 3535, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "tap filter modulation depth"},
    {kImageKnobGainFB, "KnobGainFB", 37, 3636, 101, FrameLayout::Vertical, ImageKind::Knob, "feedback gain"},
    {kImageKnobPanLFB, "KnobPanLFB", 36, 3535, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "feedback pan left"},
    {kImageKnobPanRFB, "KnobPanRFB", 41, 3535, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "feedback pan right"},
    {kImageKnobCutFilterFB, "KnobCutFilterFB", 37, 3434, 101, FrameLayout::Vertical, ImageKind::Knob, "feedback filter frequency"},
    {kImageKnobResoBandFilterFB, "KnobResoBandFilterFB", 37, 3434, 101, FrameLayout::Vertical, ImageKind::Knob, "feedback filter resonance"},
    {kImageKnobSourceFilterFB, "KnobSourceFilterFB", 39, 3434, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "feedback filter modulation source"},
    {kImageKnobDepthFilterFB, "KnobDepthFilterFB", 39, 3434, 101, FrameLayout::Vertical, ImageKind::KnobCentred, "feedback filter modulation depth"},
    {kImageKnobSaturationDrvFB, "KnobSaturationDrvFB", 39, 3434, 101, FrameLayout::Vertical, ImageKind::Knob, "feedback drive"},

    {kImageDelayTimeBar, "DelayTimeBar", 226, 7236, 201, FrameLayout::Vertical, ImageKind::Bar, "tap delay-time bar (inset 12)"},
    {kImageEditBarCentred, "EditBarCentred", 10, 3321, 41, FrameLayout::Vertical, ImageKind::BarCentred, "edit-row bar around the middle"},
    {kImageEditBarRising, "EditBarRising", 10, 3321, 41, FrameLayout::Vertical, ImageKind::Bar, "edit-row bar from the bottom"},
    {kImageEditBarWidth, "EditBarWidth", 10, 3321, 41, FrameLayout::Vertical, ImageKind::BarCentred, "edit-row bar of the tap width"},
    {kImagePhaseModBar, "PhaseModBar", 73, 444, 37, FrameLayout::Vertical, ImageKind::BarCentred, "LFO phase bar"},
    {kImageSpeedModBar, "SpeedModBar", 73, 444, 37, FrameLayout::Vertical, ImageKind::Bar, "envelope speed bar"},

    {kImageOnOff, "OnOff", 57, 114, 2, FrameLayout::Vertical, ImageKind::OnOff, "power"},
    {kImageVariationRev, "VariationRev", 35, 58, 2, FrameLayout::Vertical, ImageKind::OnOff, "reverb variation"},
    {kImageActiveRev, "ActiveRev", 36, 58, 2, FrameLayout::Vertical, ImageKind::OnOff, "reverb on"},
    {kImageAmtPostTap, "AmtPostTap", 13, 24, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap feedback pre/post"},
    {kImageTapToFB, "TapToFB", 19, 30, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap send to feedback"},
    {kImageLinkTap, "LinkTap", 19, 30, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap link"},
    {kImageActiveDrv, "ActiveDrv", 21, 30, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap drive on"},
    {kImagePrePostDrv, "PrePostDrv", 21, 30, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap drive pre/post"},
    {kImageActiveRevTap, "ActiveRevTap", 21, 60, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap reverb on"},
    {kImageActiveFilter, "ActiveFilter", 21, 60, 2, FrameLayout::Vertical, ImageKind::OnOff, "filter on (taps and feedback)"},
    {kImagePhaseFilter, "PhaseFilter", 12, 24, 2, FrameLayout::Vertical, ImageKind::OnOff, "modulation phase"},
    {kImageActiveFB, "ActiveFB", 21, 60, 2, FrameLayout::Vertical, ImageKind::OnOff, "feedback on"},
    {kImageLinkPanFB, "LinkPanFB", 12, 26, 2, FrameLayout::Vertical, ImageKind::OnOff, "feedback pan link"},
    {kImageActiveDrvFB, "ActiveDrvFB", 21, 60, 2, FrameLayout::Vertical, ImageKind::OnOff, "feedback drive on"},
    {kImageActiveMod, "ActiveMod", 40, 22, 2, FrameLayout::Vertical, ImageKind::OnOff, "modulation on"},
    {kImageSynchroMod, "SynchroMod", 27, 22, 2, FrameLayout::Vertical, ImageKind::OnOff, "LFO sync"},
    {kImageMidiLearn, "MidiLearn", 33, 22, 2, FrameLayout::Vertical, ImageKind::OnOff, "MIDI learn"},
    {kImageGraphButton, "GraphButton", 20, 40, 2, FrameLayout::Vertical, ImageKind::OnOff, "graph view"},
    {kImageTapLed1 + 0, "TapLed1", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 1 lamp"},
    {kImageTapLed1 + 1, "TapLed2", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 2 lamp"},
    {kImageTapLed1 + 2, "TapLed3", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 3 lamp"},
    {kImageTapLed1 + 3, "TapLed4", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 4 lamp"},
    {kImageTapLed1 + 4, "TapLed5", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 5 lamp"},
    {kImageTapLed1 + 5, "TapLed6", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 6 lamp"},
    {kImageTapLed1 + 6, "TapLed7", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 7 lamp"},
    {kImageTapLed1 + 7, "TapLed8", 7, 18, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 8 lamp"},
    {kImageTapButton1 + 0, "TapButton1", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 1 on"},
    {kImageTapButton1 + 1, "TapButton2", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 2 on"},
    {kImageTapButton1 + 2, "TapButton3", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 3 on"},
    {kImageTapButton1 + 3, "TapButton4", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 4 on"},
    {kImageTapButton1 + 4, "TapButton5", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 5 on"},
    {kImageTapButton1 + 5, "TapButton6", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 6 on"},
    {kImageTapButton1 + 6, "TapButton7", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 7 on"},
    {kImageTapButton1 + 7, "TapButton8", 29, 62, 2, FrameLayout::Vertical, ImageKind::OnOff, "tap 8 on"},

    {kImageTapPad, "TapPad", 57, 114, 2, FrameLayout::Vertical, ImageKind::Kick, "tap pad at rest"},
    {kImageTapPadLit, "TapPadLit", 57, 114, 2, FrameLayout::Vertical, ImageKind::Kick, "tap pad while a sequence runs"},
    {kImagePanic, "Panic", 50, 66, 2, FrameLayout::Vertical, ImageKind::Kick, "panic"},
    {kImageNumMod, "NumMod", 11, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "LFO numerator step"},
    {kImageDenomMod, "DenomMod", 11, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "LFO denominator step"},
    {kImageEditRowLeft, "EditRowLeft", 11, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "previous edit row"},
    {kImageEditRowRight, "EditRowRight", 11, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "next edit row"},
    {kImageMidiLoad, "MidiLoad", 13, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "load MIDI settings"},
    {kImageMidiReset, "MidiReset", 13, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "reset MIDI settings"},
    {kImageMidiSave, "MidiSave", 13, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "save MIDI settings"},
    {kImageDelayStepDown, "DelayStepDown", 15, 66, 2, FrameLayout::Vertical, ImageKind::Kick, "tap delay -1 ms"},
    {kImageDelayStepUp, "DelayStepUp", 15, 66, 2, FrameLayout::Vertical, ImageKind::Kick, "tap delay +1 ms"},
    {kImageStepDown, "StepDown", 11, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "tempo, note and zoom down"},
    {kImageStepUp, "StepUp", 11, 22, 2, FrameLayout::Vertical, ImageKind::Kick, "tempo, note and zoom up"},

    {kImageTapTempoSwitch, "TapTempoSwitch", 38, 80, 2, FrameLayout::Vertical, ImageKind::Switch, "pad mode TAP/TEMPO"},
    {kImageModeRevSwitch, "ModeRevSwitch", 35, 80, 2, FrameLayout::Vertical, ImageKind::Switch, "reverb input TAP/OUT"},
    {kImageTypeRevSwitch, "TypeRevSwitch", 38, 80, 2, FrameLayout::Vertical, ImageKind::Switch, "reverb type SPRING/PLATE"},
    {kImageWaveModSwitch, "WaveModSwitch", 79, 55, 5, FrameLayout::Vertical, ImageKind::Switch, "LFO wave SIN SQR TRI SAW RND"},
    {kImageTimeTempoSyncSwitch, "TimeTempoSyncSwitch", 83, 33, 3, FrameLayout::Vertical, ImageKind::Switch, "delay mode TIME/NOTE/SYNC"},
    {kImageMeterModeSwitch, "MeterModeSwitch", 21, 105, 3, FrameLayout::Vertical, ImageKind::Switch, "meter mode INPUT/OUTPUT/COMPARE"},

    {kImageSourceModSelector, "SourceModSelector", 27, 110, 10, FrameLayout::Vertical, ImageKind::Selector, "envelope source IN, TAP1-8, OUT"},
    {kImageSelectFBSelector, "SelectFBSelector", 19, 243, 9, FrameLayout::Vertical, ImageKind::Selector, "feedback tap TAP -, TAP 1-8"},
    {kImageModeFBButton, "ModeFBButton", 68, 81, 3, FrameLayout::Vertical, ImageKind::Selector, "feedback mode"},
    {kImageFilterTypeList, "FilterTypeList", 216, 30, 8, FrameLayout::Cells, ImageKind::Selector, "tap filter types"},
    {kImageFBFilterTypeList, "FBFilterTypeList", 162, 30, 6, FrameLayout::Cells, ImageKind::Selector, "feedback filter types"},
    {kImageFilterTypeHover, "FilterTypeHover", 216, 30, 1, FrameLayout::Vertical, ImageKind::Overlay, "hovered list cell"},
    {kImageFilterTypeSelected, "FilterTypeSelected", 216, 30, 1, FrameLayout::Vertical, ImageKind::Overlay, "current list cell"},
    {kImageFBFilterTypeHover, "FBFilterTypeHover", 162, 30, 1, FrameLayout::Vertical, ImageKind::Overlay, "hovered list cell"},
    {kImageFBFilterTypeSelected, "FBFilterTypeSelected", 162, 30, 1, FrameLayout::Vertical, ImageKind::Overlay, "current list cell"},

    {kImageDigits, "Digits", 5, 700, 100, FrameLayout::Vertical, ImageKind::Glyphs, "digits 0-9, blank, A-Z"},
    {kImageLevelMeter, "LevelMeter", 145, 803, 73, FrameLayout::Vertical, ImageKind::Bar, "level meter"},
    {kImageClipLight, "ClipLight", 3, 22, 2, FrameLayout::Vertical, ImageKind::Lamp, "clip lamp"},
    {kImageMeterLampLeft, "MeterLampLeft", 8, 22, 2, FrameLayout::Vertical, ImageKind::Lamp, "upper meter channel lamp"},
    {kImageMeterLampRight, "MeterLampRight", 8, 22, 2, FrameLayout::Vertical, ImageKind::Lamp, "lower meter channel lamp"},
    {kImageMeterLampSource, "MeterLampSource", 17, 14, 2, FrameLayout::Vertical, ImageKind::Switch, "meter source IN/OUT"},
    {kImageMidiLight, "MidiLight", 26, 22, 2, FrameLayout::Vertical, ImageKind::Lamp, "MIDI activity"},
    {kImageEditRowIndicator, "EditRowIndicator", 59, 77, 11, FrameLayout::Vertical, ImageKind::Selector, "edit-row position"},
    {kImageEditRowLabel, "EditRowLabel", 17, 2090, 22, FrameLayout::Vertical, ImageKind::Selector, "edit-row name, normal then graph view"},
    {kImageZoomButton, "ZoomButton", 48, 380, 19, FrameLayout::Vertical, ImageKind::Selector, "zoom range"},
    {kImageZoomLegend, "ZoomLegend", 306, 133, 19, FrameLayout::Vertical, ImageKind::Selector, "graph time axis per zoom"},

    {kImageBigTextBackground, "BigTextBackground", 209, 16, 1, FrameLayout::Vertical, ImageKind::Picture, "value line background"},
    {kImageBigFont, "BigFont", 11, 2048, 128, FrameLayout::Vertical, ImageKind::Glyphs, "value line font"},
    {kImageBigSeparators, "BigSeparators", 7, 64, 4, FrameLayout::Vertical, ImageKind::Glyphs, "value line separators"},
    {kImageSmallFont, "SmallFont", 5, 896, 128, FrameLayout::Vertical, ImageKind::Glyphs, "hint line font"},

    {kImagePresetLoad, "PresetLoad", 12, 42, 3, FrameLayout::Vertical, ImageKind::PresetButton, "load bank/preset, recall A/B"},
    {kImagePresetSave, "PresetSave", 12, 42, 3, FrameLayout::Vertical, ImageKind::PresetButton, "save bank/preset, store A/B"},
    {kImageDefaultBank, "DefaultBank", 39, 30, 3, FrameLayout::Vertical, ImageKind::PresetButton, "default bank"},
    {kImageDefaultPreset, "DefaultPreset", 50, 30, 3, FrameLayout::Vertical, ImageKind::PresetButton, "default preset"},
    {kImageManual, "Manual", 16, 42, 3, FrameLayout::Vertical, ImageKind::PresetButton, "user manual"},
    {kImageHintsSwitch, "HintsSwitch", 15, 48, 3, FrameLayout::Vertical, ImageKind::PresetButton, "hints off/hover/on"},
    {kImagePresetRocker, "PresetRocker", 31, 70, 5, FrameLayout::Vertical, ImageKind::Rocker, "previous/next preset"},
};
// clang-format on

inline constexpr int kImageCount = int(sizeof(kImageTable) / sizeof(kImageTable[0]));

// The table entry of `id`, or null for an id that is not an image.
constexpr const ImageInfo* findImageInfo(int32_t id) {
    // A linear scan over all kImageCount entries in table order, returning the first match.
    // Because it is constexpr, a lookup can be checked at compile time.
    for (const ImageInfo& i : kImageTable) {
        if (i.id == id) return &i;
    }
    // Reached for any id missing from the table, such as 0.
    return nullptr;
}

}  // namespace tapestrine::resources
