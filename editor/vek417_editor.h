// VEK417Editor: the effect's editor. The effect creates it in its constructor and deletes it in its
// destructor; its window (a NewFrame of 870 x 583 holding every control and the preset row) exists
// only from open to close, and the host may open and close it many times.
//
// The object keeps, for its whole life, the background bitmap, the view (normal or graph) and the
// selected edit row, the timers and flags of the idle work and the steppers, the MIDI settings
// folder and buffers, and the banner, version and about texts. While the window is open it keeps one
// pointer per control; every control pointer is null while it is closed. It owns one reference of
// each control from open to close (the frame a second one while the control is in the frame, see
// close), and one of the background bitmap for its lifetime. Its state is grouped by concern, one
// struct per part of the window or of its work (the global controls, the tap rows, the edit rows,
// the time controls, the readouts, the meters, MIDI learn, the graph, the steppers, the tap pad),
// beside the control table from each host parameter to the control that shows it.
//
// Threads. open, close, idle and the controls' listener calls run on the host's GUI thread, inside
// a GuiThreadScope (gui_thread.h). The effect calls setParameter, showTempoDigits, refreshGraphBars
// and refreshLfoRate on the thread of each change: there they act at once only inside such a
// scope; on any other thread (the audio thread for learned MIDI controllers, the host's automation
// thread) they post to the lock-free mailbox that idle empties (postedForIdle). getEditedParameter
// and markMidiChange run on the audio thread and touch only atomics. Construction, open and the
// registry operations allocate.
//
// Bodies by concern, one file each:
//   vek417_editor.cpp             construction, destruction, close, the control pointers
//   vek417_editor_handover.cpp    posting from other threads, edit state, delivering at idle
//   vek417_editor_open.cpp        open: the about text, the frame, the order of building
//   vek417_editor_layout.cpp      the controls outside the display panel
//   vek417_editor_panel.cpp       the display panel's controls
//   vek417_editor_views.cpp       the two views and the edit rows
//   vek417_editor_readouts.cpp    value and hint readouts (showParameter)
//   vek417_editor_digits.cpp      the tempo, note and LFO-rate digit rows
//   vek417_editor_idle.cpp        the idle pass
//   vek417_editor_midi_learn.cpp  MIDI learn display, settings load, edited parameter
//   vek417_editor_dispatch.cpp    valueChanged: the controls' edits to the effect
//   vek417_editor_refresh.cpp     setParameter: the effect's changes to the controls
//   vek417_editor_midi_file.cpp   MIDI settings save and its folder in the registry
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "editor/control_table.h"
#include "editor/editor_mailbox.h"
#include "effect/effect_editor.h"
#include "effect/engine_views.h"
#include "parameters/parameter_index.h"
#include "preset/cpreset_system_editor.h"

class CAnimKnob3;
class CAnimKnob3_5;
class CBarAnimKnob;
class CBarAnimKnobValue;
class CBarHorizintalKnob;
class CBigText_2;
class CBitmap;
class CControl;
class CDelayTimeVolume;
class CFocusHorizintalKnob;
class CInvisableKickButton;
class CInvisableKnob;
class CLoopButtonFB;
class CMovieBitmapButton;
class CNewHorizontalSwitch;
class CNewKickButton;
class CNewFileSelector;
class CNewMovieBitmap;
class CNewOnOffButton;
class CNewVerticalSwitch;
class COnOffButtonRight;
class CQuickKickButton;
class CSmallText_2;
class CVEK417LoopSelector;
class CVEK417LoopSelectorWithList;
class NewFrame;

class VEK417Editor : public tapestrine::CPresetSystemEditor, public EffectEditor {
public:
    static constexpr int kTaps = kTapFamilySize;
    static constexpr int kEditRows = 11;
    // shownEditRow when no edit row's bars are in the window.
    static constexpr int8_t kNoEditRow = 11;
    static constexpr int kDigits = 4;
    static constexpr int kResetKicks = 19;
    // The window's size, which is the background image's: the rectangle the host is given when
    // that image cannot be read.
    static constexpr int16_t kBackgroundWidth = 870;
    static constexpr int16_t kBackgroundHeight = 583;
    // The banner of the about animation, 32 characters.
    static constexpr char kBanner[] = "VEK 417 Tapestrine 1.7.0        ";

    // Called by the effect's constructor, which then attaches the editor to itself. Loads the
    // background image, creates no window.
    explicit VEK417Editor(AudioEffect* effect);
    // Called from the effect's destruction (the effect's members are gone by then, so nothing of
    // the effect is called); a window the host left open is closed first.
    ~VEK417Editor() override;

    // ---- The editor interface (host's GUI thread) ----
    // Builds the window in the host's window ptr (X11 on Linux; headless without one) with every
    // control, then the preset row, and shows the stored view. Always true. Called while open, it
    // closes the window first and builds a new one.
    bool open(void* ptr) override;
    // Forgets the preset row, releases every control (in the frame or not) and the frame, and
    // nulls every control pointer. Nothing happens beyond that while closed.
    void close() override;
    void idle() override;
    // The effect's change of a ParameterIndex: brings that index's controls and readouts up to
    // date (inside a GuiThreadScope), else posts it for the next idle. Nothing while closed.
    void setParameter(VstInt32 index, float value) override;

    // ---- The preset system's editor operations ----
    void saveMidiSettings() override;
    // CurrDirMIDISet under the product key; the base's CurrDir / CurrBank / CurrPreset are not
    // written or read in this product.
    void storeLastPaths() override;
    void loadLastPaths() override;

    // ---- The editor's own operations (GUI thread; the effect's calls as setParameter) ----
    // 320 x tempo + 30 BPM on tempoDigits.
    void showTempoDigits(float tempo) override;
    // The selected edit row's values and the taps' on/off and feedback sends into delayBars.
    void refreshGraphBars() override;
    virtual void showQuantizeDigits(float note);
    virtual void showMidiAssignment(int32_t tag);
    // Puts the eight bars of row into the window in the normal view (graphView 0.0).
    virtual void selectEditRow(int8_t row, float graphView);
    virtual void showLfoRateDigits(float rate);
    // Builds the normal view (0.0) or the graph view (any other value).
    virtual void setGraphView(float graphView);
    // The name of row on editRowLabel, in the frames of the current view.
    virtual void showEditRowLabel(int8_t row);
    virtual void loadMidiSettings();
    // Nulls every control pointer and frame and empties the control table; leaves backgroundBitmap
    // alone.
    virtual void clearControlPointers();

    // ---- The controls' listener (GUI thread) ----
    void valueChanged(CControl* control) override;

    // ---- Non-virtual operations ----
    // The value and hint readouts of a control tag (GUI thread, window open).
    void showParameter(int32_t tag);
    // The quantize note's text (at least 6 bytes into out).
    void formatQuantizeNote(float note, char* out);
    // The effect's LFO rate on its knob and digits.
    void refreshLfoRate() override;
    // Any thread: the next idle refreshes the zoom (readout, scales, delay knobs and graph bars).
    void invalidateZoomReadout() override;
    // Audio thread: stamps the time of the last MIDI-driven change.
    void markMidiChange() override;
    // Audio thread: the ParameterIndex the mouse is editing; kNumParams when none.
    VstInt32 getEditedParameter() override;

    // ---- Edit gestures of the frame's controls (GUI thread) ----
    // A control's tag: noted for getEditedParameter, and passed to the effect (and so to the host)
    // as the host parameter the control's edit automates, or not at all when there is none.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    // Records the edit state the audio thread reads (tag: the control's tag; a negative one counts
    // as no edit).
    void noteEditState(bool editing, VstInt32 tag);

    // ---- For the editor's files and the tests ----
    // The effect that owns the editor.
    VEK417* owner() const;
    // The window's frame while open.
    NewFrame* newFrame() const;
    // Every control the editor holds now, in visitControlPointers' order (null pointers skipped).
    std::vector<CControl*> controls() const;
    // The bar of tap for edit row (0-10), whether or not it is in the window; null for other rows
    // or while closed.
    CBarAnimKnob* editRowBar(int8_t row, int tap) const;
    // What the effect has posted and the idle has not delivered yet.
    tapestrine::editor::EditorMailbox& refreshMailbox() { return mailbox; }
    const char* getMidiSettingsFolder() const { return midi.midiFolder; }
    const char* getVersionText() const { return readouts.versionText; }
    const char* getAboutText() const { return readouts.aboutText; }
    uint32_t getLastMidiChangeTick() const { return midi.lastMidiChangeTime.load(std::memory_order_relaxed); }

    // ---- State, by concern (the editor's files read and write it, and the tests) ----
    // The controls of the top section, the feedback row, the modulation section, the logo and the
    // column-header click areas (vek417_editor_layout.cpp).
    struct GlobalControls {
        CNewOnOffButton* onOffButton = nullptr;
        CAnimKnob3* inputGainKnob = nullptr;
        CAnimKnob3* outputGainKnob = nullptr;
        CAnimKnob3* outputMixKnob = nullptr;
        CVEK417LoopSelector* selectFBSelector = nullptr;
        CAnimKnob3* gainFBKnob = nullptr;
        CAnimKnob3* panLFBKnob = nullptr;
        CAnimKnob3* panRFBKnob = nullptr;
        CNewOnOffButton* linkPanFBButton = nullptr;
        CNewOnOffButton* activeFBButton = nullptr;
        CNewKickButton* tapPadButton = nullptr;
        CNewVerticalSwitch* tapTempoPadSwitch = nullptr;
        CNewOnOffButton* activeDrvFBButton = nullptr;
        CAnimKnob3* saturationDrvFBKnob = nullptr;
        CNewOnOffButton* activeRevButton = nullptr;
        CNewOnOffButton* variationRevButton = nullptr;
        CNewVerticalSwitch* modeRevSwitch = nullptr;
        CNewVerticalSwitch* typeRevSwitch = nullptr;
        CAnimKnob3* dampRevKnob = nullptr;
        CAnimKnob3* amtRevKnob = nullptr;
        CNewOnOffButton* activeFilterFBButton = nullptr;
        CVEK417LoopSelectorWithList* fbFilterTypeSelector = nullptr;
        CAnimKnob3* cutFilterFBKnob = nullptr;
        CAnimKnob3* resoBandFilterFBKnob = nullptr;
        CNewKickButton* panicButton = nullptr;
        CAnimKnob3* sourceFilterFBKnob = nullptr;
        CAnimKnob3* depthFilterFBKnob = nullptr;
        CNewOnOffButton* activeModButton = nullptr;
        CNewOnOffButton* synchroModButton = nullptr;
        CNewHorizontalSwitch* waveModSwitch = nullptr;
        CNewKickButton* numModButton = nullptr;
        CNewKickButton* denomModButton = nullptr;
        CInvisableKnob* freqModKnob = nullptr;
        CBarHorizintalKnob* phaseModKnob = nullptr;
        CVEK417LoopSelector* sourceModSelector = nullptr;
        CBarHorizintalKnob* speedModKnob = nullptr;
        CNewMovieBitmap* logoDisplay = nullptr;
        CInvisableKickButton* resetKickButtons[kResetKicks] = {};  // kResetOnOffKick..kResetRevKick
        CLoopButtonFB* modeFBButton = nullptr;
    };
    // The eight tap rows' controls, index = tap, and the right-click solo of the tap switches.
    struct TapRows {
        COnOffButtonRight* tapOnButtons[kTaps] = {};
        CAnimKnob3* amtTapKnobs[kTaps] = {};
        CNewOnOffButton* amtPostTapButtons[kTaps] = {};
        CAnimKnob3* gainTapKnobs[kTaps] = {};
        CAnimKnob3_5* widthTapKnobs[kTaps] = {};
        CAnimKnob3* panTapKnobs[kTaps] = {};
        CFocusHorizintalKnob* delayTimeKnobs[kTaps] = {};
        CQuickKickButton* delayTimeTapDownButtons[kTaps] = {};
        CQuickKickButton* delayTimeTapUpButtons[kTaps] = {};
        CNewOnOffButton* tapToFBButtons[kTaps] = {};
        CNewOnOffButton* linkTapButtons[kTaps] = {};
        CNewOnOffButton* activeDrvButtons[kTaps] = {};
        CNewOnOffButton* prePostDrvButtons[kTaps] = {};
        CAnimKnob3* saturationDrvKnobs[kTaps] = {};
        CNewOnOffButton* activeRevTapButtons[kTaps] = {};
        CAnimKnob3* dryWetRevKnobs[kTaps] = {};
        CNewOnOffButton* activeFilterButtons[kTaps] = {};
        CVEK417LoopSelectorWithList* filterTypeSelectors[kTaps] = {};
        CAnimKnob3* cutFilterKnobs[kTaps] = {};
        CAnimKnob3* resoBandFilterKnobs[kTaps] = {};
        CAnimKnob3* gainFilterKnobs[kTaps] = {};
        CAnimKnob3* sourceFilterKnobs[kTaps] = {};
        CNewOnOffButton* phaseFilterButtons[kTaps] = {};
        CAnimKnob3* depthFilterKnobs[kTaps] = {};
        bool tapSoloActive = false;
        float savedTapOnValues[kTaps] = {};
    };
    // The display's edit rows: the bars of each row (index = tap), the tap lamps above them, the
    // row selector and label, the selected edit row (0-10) and the row whose bars are in the
    // window (kNoEditRow: none).
    struct EditRows {
        CNewOnOffButton* tapOnLeds[kTaps] = {};  // the small on/off lamps above the edit-row bars
        CBarAnimKnob* amtTapBars[kTaps] = {};
        CBarAnimKnob* gainTapBars[kTaps] = {};
        CBarAnimKnobValue* widthTapBars[kTaps] = {};
        CBarAnimKnob* panTapBars[kTaps] = {};
        CBarAnimKnob* saturationDrvBars[kTaps] = {};
        CBarAnimKnob* dryWetRevBars[kTaps] = {};
        CBarAnimKnob* cutFilterBars[kTaps] = {};
        CBarAnimKnob* resoBandFilterBars[kTaps] = {};
        CBarAnimKnob* gainFilterBars[kTaps] = {};
        CBarAnimKnob* sourceFilterBars[kTaps] = {};
        CBarAnimKnob* depthFilterBars[kTaps] = {};
        CNewKickButton* lcdLeftButton = nullptr;
        CNewKickButton* lcdRightButton = nullptr;
        CNewMovieBitmap* editRowIndicator = nullptr;  // 11 frames, frame = edit row
        CNewMovieBitmap* editRowLabel = nullptr;      // 22 frames: the rows' names in each view
        int8_t editRow = 0;
        int8_t shownEditRow = kNoEditRow;
    };
    // The display's time mode, tempo and note controls and the digit rows of the tempo, the note
    // and the LFO rate.
    struct TimeControls {
        float digitScale = 100.0f;
        CNewHorizontalSwitch* timeTempoSyncSwitch = nullptr;
        CQuickKickButton* noteDownButton = nullptr;
        CQuickKickButton* noteUpButton = nullptr;
        CInvisableKnob* currentNoteKnob = nullptr;
        CQuickKickButton* tempoDownButton = nullptr;
        CQuickKickButton* tempoUpButton = nullptr;
        CInvisableKnob* currentTempoKnob = nullptr;
        CNewMovieBitmap* tempoDigits[kDigits] = {};
        CNewMovieBitmap* noteDigits[kDigits] = {};
        CNewMovieBitmap* lfoRateDigits[kDigits] = {};
    };
    // The display's value and hint lines and its face, the tag they show, and the about animation.
    struct Readouts {
        CBigText_2* bigText = nullptr;      // the value line, 12 characters
        CSmallText_2* smallText = nullptr;  // the hint line, 35 columns
        CNewMovieBitmap* lcdPanel = nullptr;
        CNewMovieBitmap* lcdCaption = nullptr;
        CNewMovieBitmap* lcdSeparators[2] = {};
        // The hover tag of the previous idle pass, and the tag whose readout the idle refreshes (-1 none).
        int32_t lastHoverTag = kAbout;
        int32_t shownTag = kAbout;
        // The about text, rebuilt by every open (at most 1023 characters).
        char aboutText[1024] = {};
        uint16_t aboutTextLength = 0;
        uint32_t bannerScrollTime = 0;
        uint32_t aboutScrollTime = 0;
        // The effect's version text ("1.7.0 build 394").
        char versionText[40] = {};
        const char* bannerText = kBanner;
        int32_t bannerLength = 0;
    };
    // The level meters, their mode switch, clip lights and scale lamps, and the levels they fell from.
    struct Meters {
        CNewMovieBitmap* meterR = nullptr;
        CNewMovieBitmap* meterL = nullptr;
        CNewVerticalSwitch* meterModeSwitch = nullptr;
        CNewMovieBitmap* clipLightL = nullptr;
        CNewMovieBitmap* clipLightR = nullptr;
        CNewMovieBitmap* meterScaleLamps[4] = {};
        float meterLevelR = 0.0f;
        float meterLevelL = 0.0f;
        uint32_t lastMeterTime = 0;
        uint32_t clipTimeL = 0;
        uint32_t clipTimeR = 0;
    };
    // MIDI learn: the light and buttons, the settings dialogs' folder and offered file name, the
    // load's read buffer, and the time of the last MIDI-driven change.
    struct MidiLearn {
        CNewMovieBitmap* midiLight = nullptr;
        CNewOnOffButton* midiLearnButton = nullptr;
        CNewKickButton* midiResetButton = nullptr;
        CNewKickButton* midiLoadButton = nullptr;
        CNewKickButton* midiSaveButton = nullptr;
        char midiFolder[512] = {};
        char midiSaveName[512] = {};
        uint8_t midiFileBuffer[512] = {};
        // Stamped on the audio thread by markMidiChange.
        std::atomic<uint32_t> lastMidiChangeTime{0};
    };
    // The graph view and the delay zoom: the view button, the tap bars (index = tap), the zoom
    // controls and the zoom as last read from the effect.
    struct Graph {
        CNewOnOffButton* graphDelayButton = nullptr;
        // 0.0 the normal view, anything else the graph view: kGraphDelay as valueChanged last set it.
        float graphViewValue = 0.0f;
        CDelayTimeVolume* delayBars[kTaps] = {};
        CNewKickButton* zoomDelayPlusButton = nullptr;
        CNewKickButton* zoomDelayMinusButton = nullptr;
        CMovieBitmapButton* zoomDelayButton = nullptr;
        CNewMovieBitmap* zoomDelayDisplay = nullptr;  // the graph view's zoom legend
        // kDelayTimeMax, kBarInTime, one bar as a fraction of the delay buffer, and the raw zoom step
        // (19: none read yet).
        float zoomMaxDelay = 1.0f;
        float zoomStepValue = 0.0f;
        int8_t zoomBars = 1;
        int8_t zoomIndex = 19;
        // From the effect's kDelayDisplay0..7 to the delay-time knobs and tap bars.
        float delayDisplayScale = 1.0f;
        // Raised by invalidateZoomReadout (any thread): the next idle refreshes the zoom whatever the
        // effect's values.
        std::atomic<uint8_t> zoomStale{0};
    };
    // Held steppers: held, still waiting for the first repeat, time of the last step.
    struct Steppers {
        bool noteRepeatHeld = false;
        bool noteRepeatFirst = false;
        bool tempoRepeatHeld = false;
        bool tempoRepeatFirst = false;
        bool tapRepeatHeld = false;
        bool tapRepeatFirst = false;
        uint32_t noteRepeatTime = 0;
        uint32_t tempoRepeatTime = 0;
        uint32_t tempoPressTime = 0;
        uint32_t tapRepeatTime = 0;
        uint16_t tapRepeatIndex = 0;
        bool tapRepeatUp = false;
    };
    // The tap pad and its sequence.
    struct TapPad {
        bool tapPadDown = false;
        uint8_t tapCount = 0;
        uint32_t tapTime = 0;
        uint32_t tapFirstTime = 0;
        float tapDelayValue = 0.0f;
        bool tempoTapActive = false;
        bool delayTapActive = false;
    };

    CBitmap* backgroundBitmap = nullptr;
    GlobalControls globals;
    TapRows taps;
    EditRows rows;
    TimeControls time;
    Readouts readouts;
    Meters meters;
    MidiLearn midi;
    Graph graph;
    Steppers steppers;
    TapPad pad;
    // Parameter -> the control that shows it and how, filled as open makes the controls.
    tapestrine::editor::ControlTable controlTable;
    // The effect's published values the window was last brought up to (open reads them before it
    // builds the controls, each idle after it has refreshed what differed). A refresh made at any
    // other moment marks what it showed as unknown here (markShownUnknown), so the next idle shows
    // what is published then, even where that equals the older value. GUI thread only.
    tapestrine::effect::ShownSet windowValues{};
    void markShownUnknown(int32_t index) noexcept;
    // Scroll positions of the about animation, shared by every editor of the process.
    static int32_t bannerScrollPos;
    static int32_t aboutScrollPos;

protected:
    // True when the caller is outside a GuiThreadScope: the change or refresh was posted for the
    // next idle instead. Any thread; lock-free, no allocation.
    bool postedForIdle(VstInt32 index, float value) noexcept;
    bool postedForIdle(tapestrine::editor::EditorMailbox::Kind kind, float value) noexcept;
    // GUI thread, from idle while the window is open: every posted change and refresh, through the
    // operations above.
    void deliverPosted();

private:
    // Calls visit(pointer) with a reference to every control pointer of every part, in one fixed order.
    template <typename Visit>
    void visitControlPointers(Visit&& visit);
    // The window's part of close: nothing of the effect is touched (the destructor uses it too).
    void closeWindow();
    // The MIDI settings dialogs' answers: the file the user chose is written or read.
    void saveMidiSettingsTo(const CNewFileSelector& answered);
    void loadMidiSettingsFrom(const CNewFileSelector& answered);

    static constexpr VstInt32 kNoEditedTag = -1;

    tapestrine::editor::EditorMailbox mailbox;
    std::atomic<VstInt32> editedTag{kNoEditedTag};
};

// The effect's editor factory (EffectEditorFactory): a VEK417Editor for the effect under construction.
MadeEditor makeVEK417Editor(VEK417* effect);
