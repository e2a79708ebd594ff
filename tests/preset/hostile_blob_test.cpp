// Blobs and chunks that must be refused whole: the bank stays byte-identical and nothing is printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "preset/save_format.h"
#include "tests/preset/blob_test_support.h"

using namespace tapestrine;

using namespace blobtest;

namespace {

// Selects which of the three entry points a case is fed to.
enum class Reader { kBankData, kPresetData, kHostChunk };

struct Hostile {
    std::string label;
    Reader reader;
    Bytes bytes;
    // The chunk reader takes this size separately, so a case can claim fewer bytes than it holds,
    // or a negative count.
    int32_t byteSize;  // host chunk only: what the host claims; the buffer always holds `bytes`
};

// A small sound bank blob: a name record and two value records for program 4 (273 bytes).
Bytes smallBank() {
    // Kind 0x38 with current program 4. The data is a 41-byte header, a 168-byte name record and
    // two 32-byte value records.
    return BlobBuilder(0x38, 4).name(4, "X").value(4, 0, 0.5f).value(4, 1, 0.5f).finish();
}
// The same records as smallBank under kind 0x22, for program 0.
Bytes smallPreset() {
    return BlobBuilder(0x22).name(0, "X").value(0, 0, 0.5f).value(0, 1, 0.5f).finish();
}
// Offset of the second value record: after the 41-byte header, the 168-byte name record and the
// first 32-byte value record. With its 32 bytes this ends at byte 273.
constexpr size_t kLastRecord = 41 + 168 + 32;

// Answers a copy of b with the 32-bit field at offset set through putU32, in the order the blob
// was written.
Bytes with(Bytes b, size_t offset, uint32_t value) {
    putU32(b, offset, value);
    return b;
}

// The same, for a blob in the other byte order.
Bytes withReversed(Bytes b, size_t offset, uint32_t value) {
    // Reverses the four bytes before storing them, so a reversed blob reads back `value` in its
    // own order. For example, 274 (0x00000112) is stored as 0x12010000.
    putU32(b, offset, ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24));
    return b;
}

Bytes truncated(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

Hostile bankCase(std::string label, Bytes b) {
    // The size field is only read for host chunks, so the other readers get 0.
    return {std::move(label), Reader::kBankData, std::move(b), 0};
}
Hostile presetCase(std::string label, Bytes b) {
    return {std::move(label), Reader::kPresetData, std::move(b), 0};
}
// Marks "use the buffer's own size". A value this extreme leaves -1 and other real claims free to
// be tested.
constexpr int32_t kWholeBuffer = INT32_MIN;

Hostile chunkCase(std::string label, Bytes b, int32_t byteSize = kWholeBuffer) {
    // Resolves the marker to the buffer's length. Any other value is passed on as the host's
    // claim.
    const int32_t size = byteSize == kWholeBuffer ? int32_t(b.size()) : byteSize;
    return {std::move(label), Reader::kHostChunk, std::move(b), size};
}

std::vector<Hostile> hostileCases() {
    const Bytes bank = smallBank();
    const Bytes preset = smallPreset();
    // ID and kind take 5 bytes, then 140 names of 24 bytes each, less one byte. So the last
    // program's name is cut by a single byte.
    Bytes oldBankTooShort(5 + 140 * 24 - 1, 0);
    putU32(oldBankTooShort, 0, kPresetUniqueId);
    oldBankTooShort[4] = 0x37;
    // ID, kind and 23 bytes of name, one short of the 29 bytes that a name-only old preset needs.
    Bytes oldPresetTooShort(28, 0);
    putU32(oldPresetTooShort, 0, kPresetUniqueId);
    oldPresetTooShort[4] = 0x21;
    const auto zero = [](int32_t, int32_t) { return 0.0f; };
    // Two programs, current program 0, four zero values per record and both records present.
    // TheSoundBaseCasesAreAccepted accepts this same chunk.
    const Bytes oldSound = oldChunk(2, 0, 4, 2, zero);

    return {
        bankCase("truncated by one byte", truncated(bank, bank.size() - 1)),
        bankCase("header cut short", truncated(bank, 40)),
        bankCase("only the ID", truncated(bank, 4)),
        bankCase("huge record count", with(bank, 13, 0x7FFFFFFFu)),
        bankCase("one record more than present", with(bank, 13, 4)),
        bankCase("negative record count", with(bank, 13, 0xFFFFFFFFu)),
        bankCase("records size beyond the data", with(bank, 21, 0xFFFFFFF0u)),
        bankCase("negative body size in the last record", with(bank, kLastRecord + 4, uint32_t(-20))),
        bankCase("last body runs past the records", with(bank, kLastRecord + 4, 21)),
        bankCase("other order: truncated by one byte", truncated(reverseBlob(bank), bank.size() - 1)),
        bankCase("other order: negative body size", withReversed(reverseBlob(bank), kLastRecord + 4, uint32_t(-20))),
        bankCase("other order: records size beyond the data", withReversed(reverseBlob(bank), 21, 274)),
        bankCase("name body too short", BlobBuilder(0x38).value(4, 0, 0.5f).record(0, 23, 4, Bytes(23, 'n')).finish()),
        bankCase("value body too short", BlobBuilder(0x38).name(4, "X").record(1, 15, 4, Bytes(15, 0)).finish()),
        bankCase("negative body size on a skipped type",
                 BlobBuilder(0x38).name(4, "X").record(2, -4, 4, Bytes(8, 0)).finish()),
        bankCase("unknown ID", with(bank, 0, kPresetUniqueId + 1)),
        bankCase("MIDI map kind",
                 [&] {
                     Bytes b = bank;
                     // The kind byte sits at offset 4, right after the ID.
                     b[4] = 0x0D;
                     return b;
                 }()),
        bankCase("preset kind", preset),
        bankCase("old bank shorter than one name per program", oldBankTooShort),
        presetCase("negative record count", with(preset, 13, 0xFFFFFFFFu)),
        presetCase("truncated by one byte", truncated(preset, preset.size() - 1)),
        presetCase("value body too short", BlobBuilder(0x22).name(0, "X").record(1, 12, 0, Bytes(12, 0)).finish()),
        presetCase("old preset shorter than its name", oldPresetTooShort),
        presetCase("bank kind", bank),
        chunkCase("version 3", hostChunk(bank, 0x03000000u)),
        chunkCase("unknown ID in the head", with(hostChunk(bank), 4, 0x12345678u)),
        chunkCase("shorter than both heads", hostChunk(bank), 48),
        chunkCase("shorter than its records", hostChunk(bank), int32_t(bank.size() + 7)),
        chunkCase("negative size", hostChunk(bank), -1),
        chunkCase("inner preset blob", hostChunk(preset)),
        chunkCase("other order: shorter than its records", reverseBlob(hostChunk(bank), true),
                  int32_t(bank.size() + 7)),
        chunkCase("inner ID in the other order", with(hostChunk(bank), 8, 0x37313456u)),
        chunkCase("inner ID of another product", with(hostChunk(bank), 8, 0x56343138u)),
        chunkCase("old chunk shorter than its head", oldSound, 31),
        chunkCase("old chunk without programs", with(oldSound, 8, 0)),
        chunkCase("old chunk with a negative count", with(oldSound, 8, uint32_t(-5))),
        chunkCase("old chunk records too small for a name", with(oldSound, 8, 4)),
        chunkCase("old chunk count that overflows a record", with(oldSound, 8, 0x7FFFFFFFu)),
    };
}

// Routes a case to its reader. A host chunk is given the claimed byteSize, never the buffer's
// length.
BlobLoadResult apply(PresetBank& bank, const Hostile& c) {
    switch (c.reader) {
        case Reader::kBankData:
            return loadBankData(bank, c.bytes.data(), c.bytes.size());
        case Reader::kPresetData:
            return loadPresetData(bank, c.bytes.data(), c.bytes.size());
        case Reader::kHostChunk:
            return applyHostChunk(bank, c.bytes.data(), c.byteSize);
    }
    return {};
}

TEST(HostileBlobs, AreRefusedWithTheBankUnchanged) {
    for (const Hostile& c : hostileCases()) {
        // Two banks built the same way give an untouched reference to compare against after the
        // case runs.
        auto bank = makeBank();
        const auto before = makeBank();
        // Refusal must be silent: any stderr output fails the case.
        testing::internal::CaptureStderr();
        const BlobLoadResult result = apply(*bank, c);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.label;
        EXPECT_FALSE(result.accepted) << c.label;
        EXPECT_TRUE(sameBank(*bank, *before)) << c.label;
    }
}

TEST(HostileBlobs, MissingDataIsRefused) {
    auto bank = makeBank();
    const auto before = makeBank();
    // Null data is refused even with a positive size.
    EXPECT_FALSE(applyHostChunk(*bank, nullptr, 1000).accepted);
    EXPECT_FALSE(loadBankData(*bank, nullptr, 1000).accepted);
    EXPECT_FALSE(loadPresetData(*bank, nullptr, 1000).accepted);
    EXPECT_TRUE(sameBank(*bank, *before));
}

TEST(HostileBlobs, TheSoundBaseCasesAreAccepted) {
    // Guards the table: each hostile case differs from an accepted blob only by its fault.
    auto bank = makeBank();
    const Bytes bank_ = smallBank();
    const Bytes preset = smallPreset();
    const Bytes chunk = hostChunk(bank_);
    // Only acceptance is checked here. Each later load runs on a bank the earlier ones already
    // changed.
    EXPECT_TRUE(loadBankData(*bank, bank_.data(), bank_.size()).accepted);
    EXPECT_TRUE(loadPresetData(*bank, preset.data(), preset.size()).accepted);
    EXPECT_TRUE(applyHostChunk(*bank, chunk.data(), int32_t(chunk.size())).accepted);
    const Bytes old = oldChunk(2, 0, 4, 2, [](int32_t, int32_t) { return 0.0f; });
    EXPECT_TRUE(applyHostChunk(*bank, old.data(), int32_t(old.size())).accepted);
}

}  // namespace
