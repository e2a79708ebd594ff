// Bank and preset files through the host chunk. See preset_files.h.
#include "tools/render/preset_files.h"

#include <memory>
#include <vector>

#include "factory/factory_programs.h"
#include "preset/preset_file_access.h"
#include "preset/save_format.h"
#include "tools/host/input_file.h"
#include "tools/render/chunk_file.h"

namespace tapestrine::render {
namespace {

// The plug-in's bank as its chunk carries it, with the template every reader starts a program
// from (factory program 0, as in the plug-in).
std::unique_ptr<PresetBank> bankOf(const host::PluginInstance& plugin, std::string& error) {
    // The files use this plug-in's own save format, so any other unique ID is refused before its
    // chunk is touched.
    if (uint32_t(plugin.info().uniqueID) != kPresetUniqueId) {
        error = "bank and preset files belong to VEK 417 Tapestrine, not to this plug-in";
        return nullptr;
    }
    auto bank = std::make_unique<PresetBank>();
    // Readers start each program from this template. It is filled from factory program 0's name
    // and values.
    bank->templatePreset.setName(factoryProgramName(0));
    factoryProgramValues(0, bank->templatePreset.values);
    std::vector<uint8_t> chunk;
    BlobLoadResult read;
    // This asks for the bank-wide chunk (the program-chunk flag is false). If the plug-in yields
    // no chunk, applyHostChunk is never called.
    if (plugin.getChunk(false, chunk)) read = applyHostChunk(*bank, chunk.data(), int32_t(chunk.size()));
    if (!read.accepted) {
        error = "the plug-in gave no bank";
        return nullptr;
    }
    // The bank keeps the program the chunk says to select. A preset load therefore replaces that
    // program.
    bank->currentPresetIndex = read.presetToSelect;
    return bank;
}

void putBank(host::PluginInstance& plugin, const PresetBank& bank) {
    // The buffer starts at the largest host chunk size and is cut to the byte count buildHostChunk
    // reports.
    std::vector<uint8_t> chunk(kHostChunkCapacity);
    chunk.resize(buildHostChunk(bank, chunk.data(), chunk.size()));
    plugin.setChunk(false, chunk);
}

bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // The path is split at its last '/' and the folder keeps its trailing slash. "out/a.vek" gives
    // folder "out/" and name "a.vek", while "a.vek" gives an empty folder.
    const size_t cut = path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    preset::StoredFile* file = nullptr;
    preset::openFile(name.c_str(), folder.c_str(), &file, true);
    preset::writeFile(file, bytes.data(), int32_t(bytes.size()));
    // Success is decided only by closeFile. This is the point where the whole file is committed.
    if (!preset::closeFile(file)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

using Loader = BlobLoadResult (*)(PresetBank&, const uint8_t*, size_t, bool, const ParameterSet&);

bool load(host::PluginInstance& plugin, const std::string& path, Loader loader, bool startAtFirst, const char* kind,
          std::string& error) {
    std::vector<uint8_t> bytes;
    std::string reason;
    // The file is read before the plug-in's bank is fetched. An unreadable file therefore leaves
    // the plug-in untouched.
    if (!host::readInputFile(path, kMaxChunkFileBytes, bytes, reason)) {
        error = "cannot read " + std::string(kind) + " file '" + path + "': " + reason;
        return false;
    }
    auto bank = bankOf(plugin, error);
    if (!bank) return false;
    // The loader changes only the local copy of the bank. The plug-in itself changes only through
    // putBank, after the file is accepted.
    if (!loader(*bank, bytes.data(), bytes.size(), false, allParameters()).accepted) {
        error = "'" + path + "' is no " + kind + " file of VEK 417 Tapestrine, or it is damaged";
        return false;
    }
    // A loaded bank starts at its first program. A preset keeps the index taken from the chunk.
    if (startAtFirst) bank->currentPresetIndex = 0;
    putBank(plugin, *bank);
    return true;
}

using Writer = size_t (*)(const PresetBank&, uint8_t*, size_t, const ParameterSet&);

bool save(host::PluginInstance& plugin, const std::string& path, Writer writer, size_t size, std::string& error) {
    auto bank = bankOf(plugin, error);
    if (!bank) return false;
    // The buffer gets the format's full size. The writer returns the bytes it used, and zero means
    // nothing was written.
    std::vector<uint8_t> bytes(size);
    bytes.resize(writer(*bank, bytes.data(), bytes.size(), allParameters()));
    if (bytes.empty()) {
        error = "the plug-in's bank could not be written out";
        return false;
    }
    return writeWhole(path, bytes, error);
}

}  // namespace

// Bank loads select program 0 afterwards. Preset loads do not.
bool loadBankFile(host::PluginInstance& plugin, const std::string& path, std::string& error) {
    return load(plugin, path, loadBankData, true, "bank", error);
}

bool saveBankFile(host::PluginInstance& plugin, const std::string& path, std::string& error) {
    return save(plugin, path, writeBankBlob, kFullBankBlobSize, error);
}

bool loadPresetFile(host::PluginInstance& plugin, const std::string& path, std::string& error) {
    return load(plugin, path, loadPresetData, false, "preset", error);
}

bool savePresetFile(host::PluginInstance& plugin, const std::string& path, std::string& error) {
    return save(plugin, path, writePresetBlob, kFullPresetBlobSize, error);
}

}  // namespace tapestrine::render
