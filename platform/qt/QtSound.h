// Sound files played on a thread of their own, so a sound the program waits for never needs the
// user-interface thread's event loop. The thread also loads the media layer.
#pragma once

#include <QThread>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "qt/MediaLayer.h"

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

    // Starts loading the media layer on the sound thread, once.
    void LoadMedia();
    // The media layer, waiting for its load; null when its module cannot be loaded.
    MediaLayer* Media();

private:
    // Left behind, never deleted, when it does not end at exit.
    std::unique_ptr<QThread> thread_ = std::make_unique<QThread>();
    SoundWorker* worker_ = nullptr;
    std::atomic<std::uint64_t> lastTicket_{0};
    std::atomic<bool> silenceSaid_{false};
    std::once_flag loadAsked_;
    std::promise<MediaLayer*> loaded_;
    std::shared_future<MediaLayer*> media_ = loaded_.get_future().share();
};

// A sound thread did not end at exit, held in the media library: the process has to end without
// the library's own teardown, which would wait for it too.
bool SoundThreadLeftBehind();

// How long the end of the program waits for the sound thread.
inline constexpr unsigned long kSoundThreadExitLimitMs = 1500;

// The playing time of a PCM WAV file: of the sound data the file holds, whatever its header
// claims; -1 for anything else.
int WavLengthMs(const std::filesystem::path& file);

// Files above this size are never played: a sound of the board is a second or two.
inline constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

}  // namespace kalv::qt
