// Where a RIFF WAVE file keeps its sound. Read by the sound thread for a sound's length and by the
// media module, which plays PCM data from memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kalv::qt {

struct WavLayout {
    // 1 integer PCM, 3 float; for an extensible format its sub-format's tag.
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint64_t dataOffset = 0;
    // The sound data the file holds, whatever its header claims.
    std::uint64_t dataBytes = 0;
};

// The format chunk and the data chunk after it; none for anything else.
std::optional<WavLayout> ReadWavLayout(const std::filesystem::path& file);

}  // namespace kalv::qt
