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

    // Starts a file, replacing the sound that plays; 0 when it cannot be played (no audio
    // output, not a regular file, too large), else a ticket for Over().
    std::uint64_t Play(const std::filesystem::path& file);
    void Stop();
    // The sound of this ticket has ended, failed or been replaced.
    bool Over(std::uint64_t ticket) const;

private:
    QThread thread_;
    SoundWorker* worker_ = nullptr;
    std::atomic<std::uint64_t> lastTicket_{0};
};

// Files above this size are never played: a sound of the board is a second or two.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

}  // namespace kalv::qt
