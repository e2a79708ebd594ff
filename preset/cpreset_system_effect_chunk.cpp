// CPresetSystemEffect: the host chunk. getChunk hands out the whole bank behind an 8-byte head;
// setChunk takes it back in either byte order, and still reads the older layout (setOldChunk).
//
// Threads: the host's threads (effGetChunk / effSetChunk), under the program lock (a save under the
// save lock, which may wait for the changes made before it). A chunk is built
// in the calling thread's own buffer (allocated at its first save). The host's bytes are only ever
// read, and a chunk is checked completely by the codec before the bank changes; a refused chunk
// answers -1.
#include "preset/cpreset_system_effect.h"
#include "preset/save_format_chunk.h"
#include "preset/save_format_old.h"

namespace tapestrine {

namespace {

template <typename Predicate>
ParameterSet parametersWhere(Predicate predicate) {
    ParameterSet set;
    for (VstInt32 k = 0; k < kPresetValueCount; ++k) set[size_t(k)] = predicate(k);
    return set;
}

// A chunk's programs replace the bank's and the stored current one is applied, with no block
// running in between: a block would otherwise store the engine's tempo and delays, which are still
// the old program's, over the loaded ones. 0 when taken, -1 when refused (bank unchanged).
template <typename Read>
VstInt32 loadProgramsInto(CPresetSystemEffect& effect, Read read) {
    effect.beginProgramLoad();
    const BlobLoadResult result = read();
    if (result.accepted) effect.applyProgram(result.presetToSelect);
    effect.endProgramLoad();
    if (!result.accepted) return -1;
    effect.announceProgram();
    return 0;
}

}  // namespace

VstInt32 CPresetSystemEffect::getChunk(void** data, bool isPreset) {
    if (!presetBank || !data) return 0;
    const ParameterSet stored = parametersWhere([this](VstInt32 k) { return !isParameterNotStored(k); });
    // Every change made before the save is in; no load on another thread replaces programs while
    // the bank is written out.
    const SaveLock lock(*this);
    uint8_t* buffer = chunkBuffers.bufferForThisThread();
    if (!buffer) return 0;
    const size_t size = buildHostChunk(*lock.bank(), buffer, chunkBuffers.capacity(), stored);
    if (size == 0) return 0;
    *data = buffer;
    return VstInt32(size);
}

VstInt32 CPresetSystemEffect::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
    if (!presetBank || !data) return -1;
    const ParameterSet taken = parametersWhere([this](VstInt32 k) { return !isParameterIgnoredInOldFormat(k); });
    return loadProgramsInto(*this, [&] { return applyHostChunk(*presetBank, data, byteSize, taken); });
}

VstInt32 CPresetSystemEffect::setOldChunk(void* data, VstInt32 byteSize, bool isPreset, bool swap) {
    if (!presetBank || !data) return -1;
    const ParameterSet taken = parametersWhere([this](VstInt32 k) { return !isParameterIgnoredInOldFormat(k); });
    return loadProgramsInto(
        *this, [&] { return readOldHostChunk(*presetBank, static_cast<const uint8_t*>(data), byteSize, swap, taken); });
}

}  // namespace tapestrine
