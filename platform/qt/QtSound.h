// Sound files played on a thread of their own, so a sound the program waits for never needs the
// user-interface thread's event loop.
#pragma once

#include <QThread>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kalv::qt {

class SoundWorker;

class QtSound {
public:
    QtSound();
    ~QtSound();
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;

    struct Started {
        std::uint64_t ticket = 0;  // 0: not played (no audio output, not a regular file, too large)
        int lengthMs = -1;         // how long it sounds, when the file tells (-1: it does not)
    };
    // Starts a file, replacing the sound that plays.
    Started Play(const std::filesystem::path& file);
    void Stop();
    // The sound of this ticket has ended, failed or been replaced.
    bool Over(std::uint64_t ticket) const;

private:
    QThread thread_;
    SoundWorker* worker_ = nullptr;
    std::atomic<std::uint64_t> lastTicket_{0};
};

// The playing time of a PCM WAV file from its header; -1 for anything else.
int WavLengthMs(const std::filesystem::path& file);

// Files above this size are never played: a sound of the board is a second or two.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

}  // namespace kalv::qt
