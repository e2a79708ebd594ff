// Sizes and index scales of the engine's lookup tables (built once) and filter tables (filled for
// each accepted rate); the tables themselves are members of EngineState (engine_state.h).
//
// Constants only.
#pragma once

namespace tapestrine::dsp {

constexpr int kOctaveRatioEntries = 4001;
constexpr int kLfoSineEntries = 1000;
constexpr int kSquareEntries = 20001;
constexpr int kFilterTableEntries = 40001;   // entry i stands for i / 2 Hz, 0..20000 Hz
constexpr float kLfoSineScale = 158.99579f;  // 999 / 2 pi
constexpr float kSquareTableScale = 20000.0f;
constexpr float kBiquadTableScale = 2.0f;  // entries per hertz
constexpr float kSvfTableScale = 2.0f;

}  // namespace tapestrine::dsp
