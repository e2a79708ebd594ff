// Hover hints: one line of text explaining the control with a given tag.
//
// Caller: the editor base's idle on the host's GUI thread, through the effect's getParameterHint.
// No allocation, no state.
#pragma once

#include <cstddef>
#include <cstdint>

// Size of the caller's hint buffer: at most 128 characters and a NUL.
constexpr std::size_t kParameterHintBytes = 129;

// Writes the hint of `tag` into `text` (kParameterHintBytes bytes, all of them written: the text,
// then NULs). Tags 0..428 that have no text of their own get "index param[<tag>] = <enumerator>".
// Negative tags and tags above 428 (the preset row answers its own) give an empty text.
void getParameterHint(int32_t tag, char* text) noexcept;
