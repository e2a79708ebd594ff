// CPresetSystemEffect: the preset-system base of the effect object. Keeps the bank of 259 programs
// behind the single program the host sees, makes one program current and applies it by pushing its
// values through setParameter, answers the host's program names and carries the bank in the host
// chunk.
//
// Callers: the host through the dispatcher (host threads: program names, chunks), the effect's
// constructor, and the editor base (GUI thread: files, registry defaults, preset row). Whatever
// reads or replaces programs takes the program lock (ProgramsLock), so a chunk, a blob or a name
// is always one whole state, never half of a load on another thread; a save (SaveLock) takes it
// once every change made before it is in the programs, and may wait for that. The constructor
// allocates the bank and the first chunk buffer; a host thread's first getChunk allocates its own
// buffer. selectPreset blocks its caller for 150 ms (through the sleep seam of platform/os/clock.h).
// isApplyingPreset is read on the audio thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/vst/audioeffectx.h"
#include "preset/preset_types.h"
#include "preset/thread_chunk_buffers.h"

namespace tapestrine {

class CPresetSystemEditor;

class CPresetSystemEffect : public AudioEffectX {
public:
    // The caller's buffer of a hover hint: at most 128 characters and a NUL.
    static constexpr size_t kHintBufferSize = 129;

    explicit CPresetSystemEffect(audioMasterCallback audioMaster);
    ~CPresetSystemEffect() override;

    CPresetSystemEffect(const CPresetSystemEffect&) = delete;
    CPresetSystemEffect& operator=(const CPresetSystemEffect&) = delete;

    // ---- Plug-in interface overrides ----
    // Does nothing here; the effect brings its own.
    void resume() override {}
    // Stores value into the current program (0..215 only); applies nothing.
    void setParameter(VstInt32 index, float value) override;
    // The current program's value; -1 for an index outside 0..215.
    float getParameter(VstInt32 index) override;
    // The host sees one program: always 0, and its program changes are ignored.
    VstInt32 getProgram() override { return 0; }
    void setProgram(VstInt32 program) override {}
    // The host's rename: at most 23 characters are stored; the preset row shows up to 24 at the
    // editor's next idle.
    void setProgramName(char* name) override;
    // The current program's name: at most 23 characters and a NUL (24 bytes).
    void getProgramName(char* name) override;
    // The whole bank, whatever isPreset says, in the calling thread's own buffer, which stays as it
    // is until the same thread asks again. 0 when it cannot be built.
    VstInt32 getChunk(void** data, bool isPreset) override;
    // 0 when taken, -1 when refused (bank unchanged). The host's bytes are never written.
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    // index 0..258: the program's name (at most 23 characters and a NUL), true; else false.
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    // Until the effect is constructed the host has no effect to look at: only its queries reach it,
    // so these two send nothing then (the host's resume asks for MIDI again).
    bool updateDisplay() override { return constructed && AudioEffectX::updateDisplay(); }
    bool wantEvents(VstInt32 filter = 1) override { return constructed && AudioEffectX::wantEvents(filter); }

    // ---- Operations of the preset system ----
    virtual VstInt32 getCurrentPresetIndex();
    // Makes program index (0..258) current and applies it: one push per host parameter through setParameter with
    // isApplyingPreset set, updateDisplay, 150 ms pause, updateDisplay, begin/end edit of 0.
    virtual void selectPreset(VstInt32 index);
    // Renames the current program, and the preset row at the editor's next idle (null: only
    // updates the display).
    virtual void setCurrentPresetName(const char* name);
    virtual VstInt32 getUniqueID();
    virtual void resetPresetToTemplate(VstInt32 index);
    // The blob writers leave a parameter out when this answers true; never in this product.
    virtual bool isParameterNotStored(VstInt32 index);
    // The old-layout readers skip a value when this answers true; never in this product.
    virtual bool isParameterIgnoredInOldFormat(VstInt32 index);
    virtual void setReadyFlag(bool flag);
    virtual void setLoadingPreset(bool flag);
    // Hover hint of a control tag into text (kHintBufferSize bytes).
    virtual void getParameterHint(VstInt32 tag, char* text) = 0;
    // Hover hint of a preset-row tag (429..454) into text (kHintBufferSize bytes): the text, NULs
    // up to its last byte and a NUL there. Tags 442 and 443 leave text as it was; other tags give "".
    virtual void getPresetSystemHint(VstInt32 tag, char* text);
    // Start-up: the template from program 0, then the editor's registry defaults.
    virtual void initPresetDefaults();
    virtual void fillFactoryPresets();

    // Reads the older chunk layout (head 0x01000000). 0 when taken, -1 when refused.
    VstInt32 setOldChunk(void* data, VstInt32 byteSize, bool isPreset, bool swap);

    // A program load in three parts, for the readers that replace programs of the bank: begin (from
    // here on no block runs, and none writes into the bank), the reader's writes and applyProgram,
    // end (which posts the load for the editor's preset row); then announceProgram. selectPreset is
    // all of them for the current bank.
    void beginProgramLoad();
    // selectPreset's pushes: makes program index (0..258) current and applies its values.
    void applyProgram(VstInt32 index);
    void endProgramLoad();
    // selectPreset's announcement: updateDisplay, the pause, updateDisplay, an edit of parameter 0.
    // Nothing while the effect is being constructed.
    void announceProgram();

    // Orders the threads that read or replace programs (host and GUI threads, never the audio
    // thread): nested calls on one thread pass at once. The derived effect takes its engine gate,
    // which its program loads take too; nothing here.
    virtual void lockPrograms() {}
    virtual void unlockPrograms() {}
    // A save's turn (chunks, files, memories, registry defaults): lockPrograms once every parameter
    // change made before it is in the programs. The derived effect may wait for its audio thread
    // for that; the program names keep lockPrograms, which hosts call all the time.
    virtual void lockProgramsForSave() { lockPrograms(); }
    // A load's turn (beginProgramLoad): lockPrograms; the derived effect first asks the host what
    // the rules of the changes it applies before the load (holdProcessing) need.
    virtual void lockProgramsForLoad() { lockPrograms(); }
    class ProgramsLock {
    public:
        explicit ProgramsLock(CPresetSystemEffect& effect) : effect_(effect) { effect_.lockPrograms(); }
        ~ProgramsLock() { effect_.unlockPrograms(); }
        ProgramsLock(const ProgramsLock&) = delete;
        ProgramsLock& operator=(const ProgramsLock&) = delete;

    private:
        CPresetSystemEffect& effect_;
    };
    // Under the save lock: the bank as a save writes it (null without one). The derived effect may
    // hand a copy whose current program holds changes it has not yet stored into the bank itself.
    virtual const PresetBank* bankForSave() { return presetBank; }
    class SaveLock {
    public:
        explicit SaveLock(CPresetSystemEffect& effect) : effect_(effect) { effect_.lockProgramsForSave(); }
        ~SaveLock() { effect_.unlockPrograms(); }
        // The bank this save writes (bankForSave), while the lock is held.
        const PresetBank* bank() const { return effect_.bankForSave(); }
        SaveLock(const SaveLock&) = delete;
        SaveLock& operator=(const SaveLock&) = delete;

    private:
        CPresetSystemEffect& effect_;
    };

    // ---- Access for the editor base, the effect and the tests ----
    PresetBank* getPresetBank() { return presetBank; }
    Preset* getCurrentPreset() { return presetBank ? &presetBank->presets[presetBank->currentPresetIndex] : nullptr; }
    bool isApplyingPreset() const { return applyingPreset.load(std::memory_order_relaxed) != 0; }
    bool isLoadingPreset() const { return loadingPreset.load(std::memory_order_relaxed) != 0; }
    bool getReadyFlag() const { return readyFlag; }

protected:
    CPresetSystemEditor* presetEditor();

    // The derived effect keeps its audio blocks out of the engine while a program load replaces
    // programs and applies one (and waits for the block in progress to end), and applies what
    // other threads changed before the load began; nothing here.
    virtual void holdProcessing() {}
    virtual void releaseProcessing() {}

    // The derived effect's constructor calls this last: from then on program selections are
    // announced to the host.
    void finishConstruction() { constructed = true; }

    PresetBank* presetBank = nullptr;
    // The host chunks last built by getChunk, one per thread; the host reads them through the
    // pointer getChunk hands out.
    ThreadChunkBuffers chunkBuffers;
    // Raised for the whole of a program load; read on the audio thread by the parameter rules and
    // the block processors.
    std::atomic<uint8_t> applyingPreset{0};
    std::atomic<uint8_t> loadingPreset{0};
    bool readyFlag = false;
    bool constructed = false;
};

}  // namespace tapestrine
