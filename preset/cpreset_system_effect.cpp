// CPresetSystemEffect: construction, the stored values, program names and program selection.
// Host chunks are in cpreset_system_effect_chunk.cpp.
//
// Threads: construction on the thread that creates the effect; program names and selection on the
// host's or the editor's thread. Only the constructor allocates.
#include "preset/cpreset_system_effect.h"

#include <cstring>
#include <new>

#include "factory/factory_programs.h"
#include "platform/os/clock.h"
#include "preset/cpreset_system_editor.h"
#include "preset/save_format_layout.h"

namespace tapestrine {

namespace {

// How long selectPreset lets the host catch up between its two display updates.
constexpr uint32_t kSelectPresetPauseMs = 150;

bool isStoredIndex(VstInt32 index) {
    return index >= 0 && index < kPresetValueCount;
}

// Copies a stored 24-byte name (which may lack its NUL) into a host buffer of
// kVstMaxProgNameLen bytes: at most 23 characters and a NUL.
void copyNameForHost(const Preset& preset, char* text) {
    size_t length = 0;
    while (length < size_t(kVstMaxProgNameLen - 1) && preset.name[length] != '\0') ++length;
    std::memcpy(text, preset.name, length);
    text[length] = '\0';
}

}  // namespace

CPresetSystemEffect::CPresetSystemEffect(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 1, kPresetValueCount), chunkBuffers(kHostChunkCapacity) {
    programsAreChunks(true);
    curProgram = 0;
    presetBank = new (std::nothrow) PresetBank;
    if (presetBank) {
        std::memset(presetBank->presets, 0, sizeof presetBank->presets);
        presetBank->currentPresetIndex = 0;
        CPresetSystemEffect::fillFactoryPresets();
        presetBank->templatePreset = presetBank->presets[0];
    }
    readyFlag = true;
}

CPresetSystemEffect::~CPresetSystemEffect() {
    delete presetBank;
}

CPresetSystemEditor* CPresetSystemEffect::presetEditor() {
    // Only editors of the preset system are ever handed to this effect.
    return static_cast<CPresetSystemEditor*>(editor);
}

void CPresetSystemEffect::setParameter(VstInt32 index, float value) {
    if (presetBank && isStoredIndex(index)) getCurrentPreset()->setSharedValue(index, value);
}

float CPresetSystemEffect::getParameter(VstInt32 index) {
    if (!presetBank || !isStoredIndex(index)) return -1.0f;
    return getCurrentPreset()->sharedValue(index);
}

void CPresetSystemEffect::setProgramName(char* name) {
    if (!presetBank || !name) return;
    char text[kPresetNameSize + 1] = {};
    std::strncpy(text, name, kPresetNameSize);
    // Posted under the lock, so the row ends with the latest of renames and loads on any threads.
    const ProgramsLock lock(*this);
    getCurrentPreset()->setName(text);
    if (editor) presetEditor()->postRename(presetBank->currentPresetIndex, text);
}

void CPresetSystemEffect::getProgramName(char* name) {
    if (!name) return;
    if (!presetBank) {
        name[0] = '\0';
        return;
    }
    const ProgramsLock lock(*this);
    copyNameForHost(*getCurrentPreset(), name);
}

bool CPresetSystemEffect::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
    if (!presetBank || !text || index < 0 || index >= kNumPresets) return false;
    const ProgramsLock lock(*this);
    copyNameForHost(presetBank->presets[index], text);
    return true;
}

VstInt32 CPresetSystemEffect::getCurrentPresetIndex() {
    if (!presetBank) return 0;
    const ProgramsLock lock(*this);
    return presetBank->currentPresetIndex;
}

void CPresetSystemEffect::selectPreset(VstInt32 index) {
    if (!presetBank || index < 0 || index >= kNumPresets) return;
    beginProgramLoad();
    applyProgram(index);
    endProgramLoad();
    announceProgram();
}

void CPresetSystemEffect::beginProgramLoad() {
    lockProgramsForLoad();
    // The hold comes first: what other threads changed before the load is applied as it begins,
    // as ordinary changes of the program they were made on.
    holdProcessing();
    applyingPreset.store(1, std::memory_order_seq_cst);
}

void CPresetSystemEffect::applyProgram(VstInt32 index) {
    if (!presetBank || index < 0 || index >= kNumPresets) return;
    curProgram = 0;
    presetBank->currentPresetIndex = index;
    // Read each value just before its push: applying one value may store others into the program.
    for (VstInt32 k = 0; k < kPresetValueCount; ++k) setParameter(k, presetBank->presets[index].values[k]);
}

void CPresetSystemEffect::endProgramLoad() {
    // The program's values are in: what other threads changed meanwhile, applied as the hold lets
    // go, is an ordinary change (stored into the program), as it would be a moment later.
    applyingPreset.store(0, std::memory_order_release);
    releaseProcessing();
    if (editor) presetEditor()->postProgramLoad();
    unlockPrograms();
}

void CPresetSystemEffect::announceProgram() {
    if (!constructed) return;
    updateDisplay();
    tapestrine::os::sleepMs(kSelectPresetPauseMs);
    updateDisplay();
    beginEdit(0);
    endEdit(0);
}

void CPresetSystemEffect::setCurrentPresetName(const char* name) {
    curProgram = 0;
    if (name && presetBank) {
        const ProgramsLock lock(*this);
        getCurrentPreset()->setName(name);
        if (editor) presetEditor()->postRename(presetBank->currentPresetIndex, name);
    }
    updateDisplay();
}

VstInt32 CPresetSystemEffect::getUniqueID() {
    return cEffect.uniqueID;
}

void CPresetSystemEffect::resetPresetToTemplate(VstInt32 index) {
    if (presetBank && index >= 0 && index < kNumPresets) presetBank->presets[index] = presetBank->templatePreset;
}

bool CPresetSystemEffect::isParameterNotStored(VstInt32 index) {
    return false;
}

bool CPresetSystemEffect::isParameterIgnoredInOldFormat(VstInt32 index) {
    return false;
}

void CPresetSystemEffect::setReadyFlag(bool flag) {
    readyFlag = flag;
}

void CPresetSystemEffect::setLoadingPreset(bool flag) {
    loadingPreset.store(flag ? 1 : 0, std::memory_order_relaxed);
}

void CPresetSystemEffect::initPresetDefaults() {
    if (presetBank) presetBank->templatePreset = presetBank->presets[0];
    if (editor) presetEditor()->loadStartupDefaults();
}

void CPresetSystemEffect::fillFactoryPresets() {
    if (!presetBank) return;
    for (int i = 0; i < kNumPresets; ++i) {
        Preset& preset = presetBank->presets[i];
        char name[kPresetNameSize + 1] = {};
        std::strncpy(name, factoryProgramName(i), kPresetNameSize);
        preset.setName(name);
        float values[kPresetValueCount];
        factoryProgramValues(i, values);
        for (int32_t k = 0; k < kPresetValueCount; ++k) preset.setValue(k, values[k]);
    }
}

static_assert(kFactoryProgramCount == kNumPresets, "one factory program per bank record");

}  // namespace tapestrine
