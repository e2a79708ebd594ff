// The one list of the effect's parameter number space, written as X-macros.
//
// TAPESTRINE_HOST_PARAMETERS(X) calls X(enumerator, name, label, default, kind, steps) once per host
// parameter, in index order 0..215. TAPESTRINE_PRIVATE_INDICES(Y) calls Y(enumerator) once per
// private index, in order kNumParams..kAllParams. The ParameterIndex enum, the enumerator-name texts and the host
// parameter table (names, labels, defaults, kinds) are all expanded from these two lists, so they
// cannot drift apart. Included by parameter_index.h and parameter_table.cpp only; no code, no state.
//
// Row fields: `name` is what the host shows (at most 9 characters), `label` the unit (at most 3),
// `default` the value setDefaultParameters applies (raw for ZoomDel and ModeFB), `kind` one of
// ParameterKind's names, `steps` the number of entries of a choice, the number of whole values of a
// raw parameter, 2 for a switch and 0 for a continuous value.
#pragma once

// Eight rows of a per-tap family: enumerators end in the tap's digit 0..7, names in its number 1..8.
// clang-format off
#define TAPESTRINE_TAP_FAMILY(X, e, name, label, def, kind, steps)                          \
  X(e##0, name "1", label, def, kind, steps) X(e##1, name "2", label, def, kind, steps)     \
  X(e##2, name "3", label, def, kind, steps) X(e##3, name "4", label, def, kind, steps)     \
  X(e##4, name "5", label, def, kind, steps) X(e##5, name "6", label, def, kind, steps)     \
  X(e##6, name "7", label, def, kind, steps) X(e##7, name "8", label, def, kind, steps)

// Row order is index order: 9 global, 9 modulation and 6 reverb rows put kDelayTimeTap0 at 24, and
// each family adds 8 (kAmtPostTap0 40, kTypeFilter0 72), so inserting or moving a row shifts every
// later index; the static_asserts in parameter_index.cpp catch that. The lone kActiveRev and the
// family's kActiveRev0..7 are distinct enumerators. Raw rows hold whole values in the effect's
// units: ZoomDel steps 19 means 0..18 with default 18, ModeFB steps 3 means 0..2.
#define TAPESTRINE_HOST_PARAMETERS(X)                                                        \
  /* global */                                                                              \
  X(kOnOff, "POWER", "", 1.0f, Switch, 2)                                                   \
  X(kInputGain, "Input", "dB", 0.5f, Level, 0)                                              \
  X(kOutputGain, "Output", "dB", 0.5f, Level, 0)                                            \
  X(kOutputMix, "Mix", "%", 0.5f, Balance, 0)                                               \
  X(kTimeTempoSync, "TimeMode", "", 0.5f, Choice, 3)                                        \
  X(kCurrentTempo, "Tempo", "BPM", 0.28125f, Level, 0)                                      \
  X(kCurrentNote, "Note", "", 0.5625f, Choice, 16)                                          \
  X(kZoomDelay, "ZoomDel", "", 18.0f, Raw, 19)                                              \
  X(kSyncMod, "-----", "", 0.0f, SwitchNonZero, 2)                                          \
  /* modulation: LFO and envelope follower */                                               \
  X(kNumMod, "NumMod", "", 0.0f, Choice, 5)                                                 \
  X(kDenomMod, "DenomMod", "", 0.0f, Choice, 13)                                            \
  X(kFreqMod, "FreqMod", "Hz", 0.125f, Level, 0)                                            \
  X(kPhaseMod, "PhaseMod", "Deg", 0.0f, Level, 0)                                           \
  X(kSourceMod, "SourceEF", "", 0.0f, Choice, 10)                                           \
  X(kSpeedMod, "SpeedEF", "ms", 0.125f, Level, 0)                                           \
  X(kSynchroMod, "SyncMod", "", 0.0f, SwitchNonZero, 2)                                     \
  X(kWaveMod, "WaveMod", "", 0.0f, Choice, 5)                                               \
  X(kActiveMod, "ActMod", "", 0.0f, Switch, 2)                                              \
  /* reverb and tap pad */                                                                  \
  X(kModeRev, "ModeRev", "", 0.0f, Choice, 2)                                               \
  X(kTypeRev, "TypeRev", "", 0.0f, Choice, 2)                                               \
  X(kDampRev, "DampRev", "%", 0.125f, Level, 0)                                             \
  X(kAmtRev, "AmtRev", "%", 0.5f, Balance, 0)                                               \
  X(kActiveRev, "ActRev", "", 0.0f, Switch, 2)                                              \
  X(kTapTempoPad, "Tap_Pad", "", 0.0f, Choice, 2)                                           \
  /* per tap, eight of each */                                                              \
  TAPESTRINE_TAP_FAMILY(X, kDelayTimeTap, "DelayT", "ms", 0.0f, Level, 0)                   \
  TAPESTRINE_TAP_FAMILY(X, kAmtTap, "AmtFBT", "%", 0.0f, Level, 0)                          \
  /* the third post-feedback name really has a lower-case b */                              \
  X(kAmtPostTap0, "FBPostT1", "", 0.0f, Choice, 2)                                          \
  X(kAmtPostTap1, "FBPostT2", "", 0.0f, Choice, 2)                                          \
  X(kAmtPostTap2, "FbPostT3", "", 0.0f, Choice, 2)                                          \
  X(kAmtPostTap3, "FBPostT4", "", 0.0f, Choice, 2)                                          \
  X(kAmtPostTap4, "FBPostT5", "", 0.0f, Choice, 2)                                          \
  X(kAmtPostTap5, "FBPostT6", "", 0.0f, Choice, 2)                                          \
  X(kAmtPostTap6, "FBPostT7", "", 0.0f, Choice, 2)                                          \
  X(kAmtPostTap7, "FBPostT8", "", 0.0f, Choice, 2)                                          \
  TAPESTRINE_TAP_FAMILY(X, kGainTap, "GainT", "dB", 0.5f, Level, 0)                         \
  TAPESTRINE_TAP_FAMILY(X, kWidthTap, "WidthT", "%", 0.875f, Level, 0)                      \
  TAPESTRINE_TAP_FAMILY(X, kPanTap, "PanTap", "%", 0.5f, Balance, 0)                        \
  TAPESTRINE_TAP_FAMILY(X, kTypeFilter, "TypeFT", "", 0.0f, Choice, 8)                      \
  TAPESTRINE_TAP_FAMILY(X, kCutFilter, "FreqFT", "Hz", 0.5f, Level, 0)                      \
  TAPESTRINE_TAP_FAMILY(X, kResoBandFilter, "ResoFT", "%", 0.125f, Level, 0)                \
  TAPESTRINE_TAP_FAMILY(X, kGainFilter, "GainFT", "dB", 0.5f, Level, 0)                     \
  TAPESTRINE_TAP_FAMILY(X, kSourceFilter, "SourceF", "%", 0.5f, Balance, 0)                 \
  TAPESTRINE_TAP_FAMILY(X, kDepthFilter, "DepthFT", "%", 0.5f, Level, 0)                    \
  TAPESTRINE_TAP_FAMILY(X, kPhaseFilter, "PhaseFT", "", 0.0f, Choice, 2)                    \
  TAPESTRINE_TAP_FAMILY(X, kActiveFilter, "ActFltT", "", 0.0f, Switch, 2)                   \
  TAPESTRINE_TAP_FAMILY(X, kPrePostDrv, "PreDrvT", "", 0.0f, Choice, 2)                     \
  TAPESTRINE_TAP_FAMILY(X, kSaturationDrv, "DriveT", "%", 0.5f, Level, 0)                   \
  TAPESTRINE_TAP_FAMILY(X, kActiveDrv, "ActDrvT", "", 0.0f, Switch, 2)                      \
  TAPESTRINE_TAP_FAMILY(X, kDryWetRev, "RevTap", "%", 0.5f, Balance, 0)                     \
  TAPESTRINE_TAP_FAMILY(X, kActiveRev, "ActRevT", "", 0.0f, Switch, 2)                      \
  /* only the first tap is on by default */                                                 \
  X(kOnOffTap0, "ActTap1", "", 1.0f, Switch, 2)                                             \
  X(kOnOffTap1, "ActTap2", "", 0.0f, Switch, 2)                                             \
  X(kOnOffTap2, "ActTap3", "", 0.0f, Switch, 2)                                             \
  X(kOnOffTap3, "ActTap4", "", 0.0f, Switch, 2)                                             \
  X(kOnOffTap4, "ActTap5", "", 0.0f, Switch, 2)                                             \
  X(kOnOffTap5, "ActTap6", "", 0.0f, Switch, 2)                                             \
  X(kOnOffTap6, "ActTap7", "", 0.0f, Switch, 2)                                             \
  X(kOnOffTap7, "ActTap8", "", 0.0f, Switch, 2)                                             \
  TAPESTRINE_TAP_FAMILY(X, kLinkTap, "LinkTap", "", 0.0f, Switch, 2)                        \
  /* feedback */                                                                            \
  X(kModeFB, "ModeFB", "", 0.0f, Raw, 3)                                                    \
  TAPESTRINE_TAP_FAMILY(X, kTapToFB, "TAPtoFB", "", 0.0f, Switch, 2)                        \
  X(kSelectFB, "SelectFB", "", 1.0f, Level, 0)                                              \
  X(kGainFB, "GainFB", "%", 0.0f, Level, 0)                                                 \
  X(kPanRFB, "PanFB_R", "%", 1.0f, Balance, 0)                                              \
  X(kPanLFB, "PanFB_L", "%", 0.0f, Balance, 0)                                              \
  X(kLinkPanFB, "LinkPanFB", "", 0.0f, SwitchNonZero, 2)                                    \
  X(kTypeFilterFB, "TypeFFB", "", 0.0f, Choice, 6)                                          \
  X(kCutFilterFB, "FreqFFB", "Hz", 0.5f, Level, 0)                                          \
  X(kResoBandFilterFB, "ResoFFB", "%", 0.125f, Level, 0)                                    \
  X(kSourceFilterFB, "SourceFB", "%", 0.5f, Balance, 0)                                     \
  X(kDepthFilterFB, "DepthFB", "%", 0.5f, Level, 0)                                         \
  X(kActiveFilterFB, "ActFltFB", "", 0.0f, Switch, 2)                                       \
  X(kSaturationDrvFB, "DriveFB", "%", 0.5f, Level, 0)                                       \
  X(kActiveDrvFB, "ActDrvFB", "", 0.0f, Switch, 2)                                          \
  X(kActiveFB, "ActiveFB", "", 0.0f, Switch, 2)                                             \
  /* reverb variation */                                                                    \
  X(kVARiationRev, "VarRev", "", 0.0f, Choice, 2)

// Eight private enumerators that differ only in a tap digit 0..7 placed between `pre` and `post`.
#define TAPESTRINE_RUN8(Y, pre, post)                                                       \
  Y(pre##0##post) Y(pre##1##post) Y(pre##2##post) Y(pre##3##post)                           \
  Y(pre##4##post) Y(pre##5##post) Y(pre##6##post) Y(pre##7##post)

// Starts at kNumParams, so that enumerator is both the count of host rows (216) and the first
// private index. Worked from the runs: 11 display families of 8 fill 219..306, six steppers
// 307..312, DelayT down 313..320 and up 321..328, buttons 329..338, resets 339..357, kVEK417 358,
// ghosts 359..379, read-backs 380..415, display tags and buffer read-backs 416..426, then kEND 427
// and kAllParams 428. An empty `post` gives plain names such as kDelayDisplay0. kAllParams must
// stay last: the name table holds kAllParams + 1 entries.
#define TAPESTRINE_PRIVATE_INDICES(Y)                                                       \
  Y(kNumParams) Y(kTapPad) Y(kEndMIDIparameters)                                            \
  /* graph-bar aliases of the editor's edit rows */                                         \
  TAPESTRINE_RUN8(Y, kGainTap, Display) TAPESTRINE_RUN8(Y, kAmtTap, Display)                \
  TAPESTRINE_RUN8(Y, kWidthTap, Display) TAPESTRINE_RUN8(Y, kPanTap, Display)               \
  TAPESTRINE_RUN8(Y, kCutFilter, Display) TAPESTRINE_RUN8(Y, kResoBandFilter, Display)      \
  TAPESTRINE_RUN8(Y, kGainFilter, Display) TAPESTRINE_RUN8(Y, kSourceFilter, Display)       \
  TAPESTRINE_RUN8(Y, kDepthFilter, Display) TAPESTRINE_RUN8(Y, kSaturationDrv, Display)     \
  TAPESTRINE_RUN8(Y, kDryWetRev, Display)                                                   \
  /* editor steppers */                                                                     \
  Y(kZoomDelayPlus) Y(kZoomDelayMinus) Y(kCurrentNoteDown) Y(kCurrentNoteUp)                \
  Y(kCurrentTempoUp) Y(kCurrentTempoDown)                                                   \
  TAPESTRINE_RUN8(Y, kDelayTimeTap, Down) TAPESTRINE_RUN8(Y, kDelayTimeTap, Up)             \
  /* editor buttons */                                                                      \
  Y(kMeterMode) Y(kLCD_Left) Y(kLCD_Right) Y(kLCDSelectEdit) Y(kMIDILearnVEK417)            \
  Y(kMIDIResetVEK417) Y(kMIDILoadVEK417) Y(kMIDISaveVEK417) Y(kGraphDelay) Y(kPanic)        \
  /* row reset click areas */                                                               \
  Y(kResetOnOffKick) Y(kResetAmtKick) Y(kResetFBPostKick) Y(kResetGainKick)                 \
  Y(kResetWidthKick) Y(kResetBalKick) Y(kResetDelayKick) Y(kResetFilterOnKick)              \
  Y(kResetTypeKick) Y(kResetFreqtKick) Y(kResetResoKick) Y(kResetFGainKick)                 \
  Y(kResetPhsKick) Y(kResetSrcKick) Y(kResetDepthKick) Y(kResetDrvOnKick) Y(kResetDrvKick)  \
  Y(kResetRevOnKick) Y(kResetRevKick)                                                       \
  /* about display */                                                                       \
  Y(kVEK417)                                                                                \
  /* ghost aliases, re-dispatched to their host parameters */                               \
  TAPESTRINE_RUN8(Y, kAmtPostTap, Ghost) Y(kSelectFBGhost)                                  \
  TAPESTRINE_RUN8(Y, kTapToFB, Ghost)                                                       \
  Y(kSyncModGhost) Y(kNumModGhost) Y(kDenomModGhost) Y(kActiveFBGhost)                      \
  /* read-backs and editor display tags */                                                  \
  Y(kFreqModProcess) Y(kDelayTimeMax) Y(kBarInTime) Y(kCurrentTempoProcess)                 \
  TAPESTRINE_RUN8(Y, kDelayTimeTap, Proces_ms) TAPESTRINE_RUN8(Y, kDelayTimeTap, Proces_note) \
  TAPESTRINE_RUN8(Y, kDelayDisplay, ) TAPESTRINE_RUN8(Y, kSideTap, )                        \
  Y(kBigDigit) Y(kSmallDigit) Y(kDot) Y(kTwoDots) Y(kBigText) Y(kSmallText)                 \
  Y(kBufferSize) Y(kSampleRate) Y(kMeterL) Y(kMeterR) Y(kMIDIEvents)                        \
  Y(kEND) Y(kAllParams)
// clang-format on
