/*
 * Walks the chunks of a RIFF WAVE file to find its format fields and where its sound data lies,
 * without reading any samples. At most 64 chunks are looked at.
 */
#include "qt/WavFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace kalv::qt {

namespace {

// Little-endian; each byte goes through uint8_t first, so a high bit does not spread into the
// higher bytes.
std::uint32_t U32(const char* p) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[3])) << 24;
}

std::uint16_t U16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(p[0]) |
                                      static_cast<std::uint8_t>(p[1]) << 8);
}

constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

std::optional<WavLayout> ReadWavLayout(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavLayout layout;
    bool formatRead = false;
    // Chunks: an id, a little-endian size, the data padded to an even length.
    for (int chunks = 0; chunks < 64; ++chunks) {
        char head[8];
        // A file that ends before a data chunk gives none.
        if (!in.read(head, 8)) return std::nullopt;
        const std::uint32_t size = U32(head + 4);
        // A format chunk under 16 bytes is skipped like any unknown chunk.
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            char fmt[40] = {};
            // Only the first 40 bytes are read. A 50-byte chunk keeps 40, and the seek below skips
            // the other 10.
            const std::uint32_t kept = std::min<std::uint32_t>(size, sizeof fmt);
            if (!in.read(fmt, kept)) return std::nullopt;
            layout.formatTag = U16(fmt);
            layout.channels = U16(fmt + 2);
            layout.sampleRate = U32(fmt + 4);
            layout.byteRate = U32(fmt + 8);
            layout.bitsPerSample = U16(fmt + 14);
            // The sub-format's GUID starts with the plain tag.
            if (layout.formatTag == kExtensible) layout.formatTag = kept >= 26 ? U16(fmt + 24) : 0;
            formatRead = true;
            // The odd byte of padding is skipped too: size 17 skips 1 byte after the 17 read.
            in.seekg(std::streamoff{size} - kept + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // A data chunk before any format chunk gives none.
            if (!formatRead) return std::nullopt;
            // A cut-off file, or a header that claims more than follows, holds only what is there.
            layout.dataOffset = static_cast<std::uint64_t>(in.tellg());
            // For example, a 1000-byte file with data at offset 44 that claims 2000 bytes yields
            // 956.
            layout.dataBytes = std::min<std::uint64_t>(
                size, fileBytes - std::min<std::uint64_t>(layout.dataOffset, fileBytes));
            return layout;
        } else {
            in.seekg(std::streamoff{size} + (size & 1), std::ios::cur);
        }
    }
    // No data chunk within 64 chunks.
    return std::nullopt;
}

}  // namespace kalv::qt
