// Sounds and movies: WAV sounds straight to the sound server, the rest through the desktop's media
// framework. They live in a module of their own (kalv_media), loaded on the sound thread once the
// first window has painted or when first needed: the framework, the sound server's client and
// their libraries then hold up neither the start nor the first picture.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "host/Host.h"

class QWidget;

namespace kalv::qt {

// Plays one sound at a time on the thread that opened it.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    // Replaces the sound that plays; a file that cannot play ends at once and is named once on
    // stderr.
    virtual void play(const QString& file) = 0;
    virtual void stop() = 0;
};

// A movie of the framework's. The framework looks into the file while events run, some time
// after it was opened; until it has, the movie's length reads 0.
class MediaMovie : public kalv::MoviePlayer {
public:
    enum class Status { Loading, Loaded, Unplayable };
    virtual Status status() = 0;
};

class MediaLayer {
public:
    virtual ~MediaLayer() = default;
    virtual bool hasAudioOutput() = 0;
    // ended is called on the channel's thread when the sound that plays ends or fails.
    virtual std::unique_ptr<SoundChannel> openSoundChannel(std::function<void()> ended) = 0;
    // The picture of a movie box, black until a movie plays into it.
    virtual QWidget* makeVideoWidget(QWidget* parent) = 0;
    // videoOf finds the video widget that shows a movie box (null when none does).
    virtual std::unique_ptr<MediaMovie> openMovie(
        const QString& file, std::function<QWidget*(const kalv::MovieBox&)> videoOf) = 0;
};

// The module's one entry point, a function returning its MediaLayer (never freed).
inline constexpr const char* kMediaModuleFile = "libkalv_media.so";
inline constexpr const char* kMediaLayerEntry = "kalv_media_layer";
using MediaLayerEntry = MediaLayer* (*)();

}  // namespace kalv::qt
