// The marked images with stored pixel data (see stored_images.h).
#include "tests/editor/stored_images.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/gui/cbitmap.h"
#include "resources/embedded_images.h"

namespace editortest {

namespace {

using Bytes = std::vector<uint8_t>;

// The PNG signature, copied to the output unchanged.
constexpr size_t kSignatureSize = 8;

// PNG stores chunk lengths and header fields as 4-byte big-endian numbers.
uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void appendBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Writes a chunk as length, type, data and CRC. The CRC covers the type and the data, which is why
// `start` is taken after the length has been written.
void appendChunk(Bytes& out, const char* type, const uint8_t* data, size_t size) {
    appendBigEndian(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    appendBigEndian(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// The zlib stream's data inflated; empty when it is not one.
Bytes inflated(const Bytes& stream) {
    Bytes out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return out;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    uint8_t buffer[1 << 16];
    int status = Z_OK;
    // Inflates 64 KiB at a time for as long as inflate returns Z_OK. Only a stream that reaches
    // Z_STREAM_END keeps its bytes, so a truncated or corrupt stream gives an empty result.
    while (status == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : Bytes();
}

// The image's rows, each a filter byte and its bytes, with every filter undone (filter byte 0);
// false when the layout is not one this reads (interlaced, or rows that do not add up).
bool unfiltered(Bytes& rows, const uint8_t* header) {
    // IHDR layout: width at byte 0, height at 4, bit depth at 8, colour type at 9, interlace
    // method at 12.
    const uint32_t width = bigEndian(header), height = bigEndian(header + 4);
    const int depth = header[8], colour = header[9], interlace = header[12];
    // Colour type 2 (RGB) has 3 channels, 4 (grey with alpha) has 2, 6 (RGBA) has 4. Grey and
    // palette images have 1.
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    // Bits are rounded up to whole bytes. Width 10 RGBA at depth 8 gives 40 bytes; width 10 grey
    // at depth 1 gives (10 + 7) / 8 = 2.
    const size_t rowBytes = (size_t(width) * size_t(channels) * size_t(depth) + 7) / 8;
    // The distance back to the left neighbour. Depths below 8 bits per pixel still use 1 byte.
    const size_t step = std::max<size_t>(1, size_t(channels) * size_t(depth) / 8);
    if (interlace != 0 || rows.size() != size_t(height) * (rowBytes + 1)) return false;
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = rows.data() + y * (rowBytes + 1);
        // Rows are undone top to bottom, so `above` already holds reconstructed bytes, which is
        // what every filter predicts from.
        const uint8_t* above = y > 0 ? row - (rowBytes + 1) + 1 : nullptr;
        uint8_t* x = row + 1;
        for (size_t i = 0; i < rowBytes; ++i) {
            // a is the left byte, b the byte above and c the byte above-left; each is 0 where it
            // falls outside the image.
            const int a = i >= step ? x[i - step] : 0, b = above ? above[i] : 0,
                      c = above && i >= step ? above[i - step] : 0;
            int predicted = 0;
            switch (row[0]) {
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4: {
                    // This is the Paeth predictor. On a tie a wins over b, and b wins over c.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default:
                    break;
            }
            // The sum wraps modulo 256, as PNG filtering requires.
            x[i] = uint8_t(x[i] + predicted);
        }
        // Filter type 0 marks the row as unfiltered, so a decoder uses its bytes as they are.
        row[0] = 0;
    }
    return true;
}

// The PNG with its image data unfiltered in one stored (level 0) zlib stream and every other chunk
// as it was; the PNG itself when it cannot be read so.
Bytes storedCopy(const uint8_t* png, size_t size) {
    Bytes data;
    Bytes out(png, png + kSignatureSize);
    const uint8_t* header = nullptr;
    bool dataWritten = false;
    // Loops while at least a chunk's 12 fixed bytes (length, type and CRC) remain.
    for (size_t at = kSignatureSize; at + 12 <= size;) {
        const uint32_t length = bigEndian(png + at);
        const char* type = reinterpret_cast<const char*>(png + at + 4);
        const uint8_t* body = png + at + 8;
        // A chunk that runs past the end makes the whole PNG be returned unchanged.
        if (at + 12 + length > size) return Bytes(png, png + size);
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) header = body;
        // Image data may be split over several IDAT chunks. It is collected here and emitted once,
        // as a single chunk.
        if (std::memcmp(type, "IDAT", 4) == 0) {
            data.insert(data.end(), body, body + length);
        } else {
            // The first chunk after the image data, usually IEND, writes the new IDAT first, so it
            // keeps the data's place in the chunk order.
            if (!dataWritten && !data.empty()) {
                Bytes raw = inflated(data);
                if (raw.empty() || !header || !unfiltered(raw, header)) return Bytes(png, png + size);
                Bytes stored(compressBound(uLong(raw.size())));
                uLongf storedSize = uLongf(stored.size());
                // Level 0 writes stored zlib blocks, so the unfiltered pixels appear uncompressed
                // in the file.
                if (compress2(stored.data(), &storedSize, raw.data(), uLong(raw.size()), 0) != Z_OK)
                    return Bytes(png, png + size);
                appendChunk(out, "IDAT", stored.data(), storedSize);
                dataWritten = true;
            }
            appendChunk(out, type, body, length);
        }
        at += 12 + length;
    }
    // If no image data was ever rewritten, for instance because no chunk followed it, the original
    // PNG is returned.
    return dataWritten ? out : Bytes(png, png + size);
}

bool serveStored(int32_t id, const uint8_t** png, size_t* size) {
    // Each id is converted once and then cached in this map for the life of the process. Map
    // entries keep their address, so the data pointers handed out stay valid.
    static std::map<int32_t, Bytes> converted;
    auto found = converted.find(id);
    if (found == converted.end()) {
        const tapestrine::resources::EmbeddedImage* image = tapestrine::resources::findEmbeddedImage(id);
        // Ids with no embedded image report failure.
        if (!image) return false;
        found = converted.emplace(id, storedCopy(image->png, image->size)).first;
    }
    *png = found->second.data();
    *size = found->second.size();
    return true;
}

}  // namespace

StoredImages::StoredImages() {
    // The converted images are served for as long as this object exists; the destructor removes
    // the provider again.
    setBitmapResourceProvider(serveStored);
}

StoredImages::~StoredImages() {
    setBitmapResourceProvider(nullptr);
}

}  // namespace editortest
