/*
 * Builds known banks and hand-made blob bytes for the preset-format tests, and reads words back
 * out of written blobs. makeBank and makeOtherBank fill two banks that differ in every program and
 * in their current program, so a load's effect can be seen, and sameBank and samePreset compare
 * them byte for byte. u32At, f32At and putU32 read and write four-byte words in the machine's
 * order, and reverseBlob walks a native blob's header and records to make its opposite-order twin.
 * BlobBuilder keeps its header and its records apart while record, name and value are chained, and
 * finish then patches the record count and size into the header. oldChunk and hostChunk wrap bytes
 * in chunk heads, and writeBank and writePreset size a vector for the real writers.
 */
#include "tests/preset/blob_test_support.h"

#include <cstdio>
#include <cstring>

#include "preset/save_format_writers.h"

using namespace tapestrine;

namespace blobtest {

namespace {

// Swaps the four bytes of a word: 0x11223344 becomes 0x44332211.
uint32_t reversed(uint32_t v) {
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

void reverseAt(Bytes& bytes, size_t offset) {
    putU32(bytes, offset, reversed(u32At(bytes, offset)));
}

void appendU32(Bytes& bytes, uint32_t v) {
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    putU32(bytes, at, v);
}

// The float's bits are copied unchanged, so a NaN goes into the bytes bit for bit.
void appendF32(Bytes& bytes, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    appendU32(bytes, bits);
}

}  // namespace

std::unique_ptr<PresetBank> makeBank() {
    auto bank = std::make_unique<PresetBank>();
    for (int p = 0; p < kNumPresets; ++p) {
        char text[24];
        std::snprintf(text, sizeof text, "Prog %d", p);
        bank->presets[p].setName(text);
        // The values (p × 7 + k) mod 97 over 97 lie between 0 and 96/97 and differ between
        // programs; program 1, parameter 0 gets 7/97.
        for (int k = 0; k < kPresetValueCount; ++k) bank->presets[p].values[k] = float((p * 7 + k) % 97) / 97.0f;
        // Parameters 7 and 192 are overwritten with whole numbers, up to 18 and 2, so values above
        // 1 also go through the writers and readers.
        bank->presets[p].values[7] = float(p % 19);   // ZoomDel 0..18
        bank->presets[p].values[192] = float(p % 3);  // ModeFB 0, 1, 2
    }
    bank->templatePreset.setName("*init");
    for (float& v : bank->templatePreset.values) v = 0.25f;
    // The current program is 42, unlike makeOtherBank's 3, so tests can tell which bank a
    // selection came from.
    bank->currentPresetIndex = 42;
    return bank;
}

std::unique_ptr<PresetBank> makeOtherBank() {
    auto bank = std::make_unique<PresetBank>();
    for (int p = 0; p < kNumPresets; ++p) {
        char text[24];
        std::snprintf(text, sizeof text, "Other %d", p);
        bank->presets[p].setName(text);
        for (float& v : bank->presets[p].values) v = 0.75f;
    }
    bank->templatePreset.setName("*init");
    for (float& v : bank->templatePreset.values) v = 0.25f;
    bank->currentPresetIndex = 3;
    return bank;
}

// The compare is on raw bytes, so name bytes after the NUL, the template and currentPresetIndex
// all count.
bool sameBank(const PresetBank& a, const PresetBank& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool samePreset(const Preset& a, const Preset& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string nameOf(const Preset& preset) {
    // Stops at the first NUL or after 24 bytes, so a full 24-byte name without a NUL comes back
    // whole.
    return std::string(preset.name, strnlen(preset.name, 24));
}

// Reads in the machine's order; offset + 4 must not pass the end of the vector.
uint32_t u32At(const Bytes& bytes, size_t offset) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

float f32At(const Bytes& bytes, size_t offset) {
    float v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

void putU32(Bytes& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Expects a blob in the machine's order: the record count, types and sizes are read from the
// input, since in out they are already reversed.
Bytes reverseBlob(const Bytes& blob, bool hostChunk) {
    Bytes out = blob;
    size_t base = 0;
    if (hostChunk) {
        reverseAt(out, 0);
        reverseAt(out, 4);
        base = 8;
    }
    reverseAt(out, base);                                                // unique ID
    // Nine words at offsets 5, 9 and so on up to 37; the kind byte at 4 is a single byte and stays
    // as it is.
    for (size_t o = base + 5; o < base + 41; o += 4) reverseAt(out, o);  // nine header words
    const uint32_t count = u32At(blob, base + 13);
    size_t at = base + 41;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t type = u32At(blob, at);
        const uint32_t bodySize = u32At(blob, at + 4);
        for (size_t o = 0; o < 12; o += 4) reverseAt(out, at + o);
        const size_t body = at + 12;
        // Name bodies: 24 name bytes and 128 reserved bytes stay; the word at 24 is reversed.
        if (type == 0) {
            reverseAt(out, body + 24);
        } else {
            // Value and MIDI bodies are whole words, so a 20-byte body takes five swaps; bytes
            // short of a whole word at the end would stay as they are.
            for (size_t o = 0; o + 4 <= bodySize; o += 4) reverseAt(out, body + o);
        }
        at = body + bodySize;
    }
    return out;
}

// Lays out the same 41-byte header that the writers produce, with the record count and the records
// size left at zero until finish.
BlobBuilder::BlobBuilder(uint8_t kind, uint32_t currentPreset) {
    appendU32(header_, kPresetUniqueId);
    header_.push_back(kind);
    appendU32(header_, 0x02000000u);
    appendU32(header_, 216);
    appendU32(header_, 0);  // numRecords, set by finish()
    appendU32(header_, currentPreset);
    appendU32(header_, 0);  // recordsSize, set by finish()
    appendU32(header_, 13);
    for (int i = 0; i < 3; ++i) appendU32(header_, 0);
}

// bodySize is written as given, apart from body's length, so a record can state a size that does
// not match its body.
BlobBuilder& BlobBuilder::record(uint32_t type, int32_t bodySize, uint32_t preset, const Bytes& body) {
    appendU32(records_, type);
    appendU32(records_, uint32_t(bodySize));
    appendU32(records_, preset);
    records_.insert(records_.end(), body.begin(), body.end());
    ++count_;
    return *this;
}

BlobBuilder& BlobBuilder::name(uint32_t preset, const char* text) {
    Bytes body(156, 0);
    // At most 24 bytes are copied, with no terminator; the rest of the 156-byte body stays zero.
    std::memcpy(body.data(), text, strnlen(text, 24));
    return record(0, 156, preset, body);
}

BlobBuilder& BlobBuilder::value(uint32_t preset, uint32_t parameter, float v) {
    // The body follows the writer's value record: parameter, two zero words, the value, then a
    // zero word.
    Bytes body;
    appendU32(body, parameter);
    appendU32(body, 0);
    appendU32(body, 0);
    appendF32(body, v);
    appendU32(body, 0);
    return record(1, 20, preset, body);
}

// Patches the count and the records size into a copy of the header; it is const, so a builder can
// be finished more than once.
Bytes BlobBuilder::finish() const {
    Bytes out = header_;
    putU32(out, 13, count_);
    putU32(out, 21, uint32_t(records_.size()));
    out.insert(out.end(), records_.begin(), records_.end());
    return out;
}

// count is stored apart from recordsWritten, so a chunk can claim more programs than it holds;
// each record is a 24-byte name, "Old r", followed by valuesPerRecord floats from valueOf.
Bytes oldChunk(int32_t count, uint32_t current, int32_t valuesPerRecord, int32_t recordsWritten,
               float (*valueOf)(int32_t record, int32_t k)) {
    Bytes out;
    appendU32(out, 0x01000000u);
    appendU32(out, kPresetUniqueId);
    appendU32(out, uint32_t(count));
    appendU32(out, current);
    for (int i = 0; i < 4; ++i) appendU32(out, 0);
    for (int32_t r = 0; r < recordsWritten; ++r) {
        char name[24] = {};
        std::snprintf(name, sizeof name, "Old %d", int(r));
        out.insert(out.end(), name, name + 24);
        for (int32_t k = 0; k < valuesPerRecord; ++k) appendF32(out, valueOf(r, k));
    }
    return out;
}

// Puts the 8-byte head that buildHostChunk writes in front of the blob: the given first word, then
// the unique ID.
Bytes hostChunk(const Bytes& blob, uint32_t version) {
    Bytes out;
    appendU32(out, version);
    appendU32(out, kPresetUniqueId);
    out.insert(out.end(), blob.begin(), blob.end());
    return out;
}

Bytes writeBank(const PresetBank& bank) {
    // A writer that refuses returns 0, which leaves the vector empty.
    Bytes out(bankBlobSize());
    out.resize(writeBankBlob(bank, out.data(), out.size()));
    return out;
}

Bytes writePreset(const PresetBank& bank) {
    Bytes out(presetBlobSize());
    out.resize(writePresetBlob(bank, out.data(), out.size()));
    return out;
}

}  // namespace blobtest
