// The save format in one include: types, layout constants, byte access, writers, readers, old
// layouts and the host chunk. See each header for callers, threads and allocation.
#pragma once

#include "preset/preset_types.h"
#include "preset/save_format_bytes.h"
#include "preset/save_format_chunk.h"
#include "preset/save_format_layout.h"
#include "preset/save_format_messages.h"
#include "preset/save_format_old.h"
#include "preset/save_format_readers.h"
#include "preset/save_format_writers.h"

namespace tapestrine {}  // namespace tapestrine
