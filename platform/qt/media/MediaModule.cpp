// The kalv_media module: sound files and movies through Qt Multimedia.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoWidget>
#include <map>

#include "qt/MediaLayer.h"

namespace kalv::qt {
namespace {

// WAV files through a low-latency effect, kept once loaded; other formats through a media player.
class QtSoundChannel : public QObject, public SoundChannel {
public:
    explicit QtSoundChannel(std::function<void()> ended) : ended_(std::move(ended)) {}

    void play(const QString& file) override {
        stop();
        if (file.endsWith(".wav", Qt::CaseInsensitive)) {
            QSoundEffect& effect = effectFor(file);
            if (effect.status() == QSoundEffect::Error) {
                ended_();
                return;
            }
            current_ = &effect;
            effect.play();
            return;
        }
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            output_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(output_.get());
            connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
                if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia) ended_();
            });
            connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this] { ended_(); });
        }
        player_->setSource(QUrl::fromLocalFile(file));
        player_->play();
    }

    void stop() override {
        if (current_ != nullptr) current_->stop();
        current_ = nullptr;
        if (player_) player_->stop();
    }

private:
    QSoundEffect& effectFor(const QString& file) {
        auto& slot = effects_[file];
        if (!slot) {
            slot = std::make_unique<QSoundEffect>();
            connect(slot.get(), &QSoundEffect::playingChanged, this, [this, effect = slot.get()] {
                if (!effect->isPlaying() && current_ == effect) {
                    current_ = nullptr;
                    ended_();
                }
            });
            connect(slot.get(), &QSoundEffect::statusChanged, this, [this, effect = slot.get()] {
                if (effect->status() == QSoundEffect::Error && current_ == effect) {
                    current_ = nullptr;
                    ended_();
                }
            });
            slot->setSource(QUrl::fromLocalFile(file));
        }
        return *slot;
    }

    std::function<void()> ended_;
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_;
    QSoundEffect* current_ = nullptr;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> output_;
};

class QtMovie : public MediaMovie {
public:
    QtMovie(const QString& file, std::function<QWidget*(const kalv::MovieBox&)> videoOf)
        : videoOf_(std::move(videoOf)) {
        player_.setAudioOutput(&audio_);
        player_.setSource(QUrl::fromLocalFile(file));
    }

    Status status() override {
        if (player_.error() != QMediaPlayer::NoError) return Status::Unplayable;
        switch (player_.mediaStatus()) {
            case QMediaPlayer::NoMedia:
            case QMediaPlayer::LoadingMedia:
                return Status::Loading;
            case QMediaPlayer::InvalidMedia:
                return Status::Unplayable;
            default:
                // A sound file loads as well, but without pictures it is no movie.
                if (!player_.hasVideo()) return Status::Unplayable;
                return player_.duration() > 0 ? Status::Loaded : Status::Loading;
        }
    }
    void showIn(kalv::MovieBox& box) override {
        if (auto* video = qobject_cast<QVideoWidget*>(videoOf_(box))) player_.setVideoOutput(video);
    }
    // The picture always fills its movie box, which the form places.
    void place(int, int, int, int) override {}
    void play() override { player_.play(); }
    void stop() override { player_.stop(); }
    std::int64_t lengthMs() override { return player_.duration(); }
    // A movie cut off early ends before the length its file states: it has played all the same.
    std::int64_t positionMs() override {
        return player_.mediaStatus() == QMediaPlayer::EndOfMedia ? player_.duration()
                                                                 : player_.position();
    }

private:
    std::function<QWidget*(const kalv::MovieBox&)> videoOf_;
    QMediaPlayer player_;
    QAudioOutput audio_;
};

class QtMediaLayer : public MediaLayer {
public:
    // The framework starts on the thread that loads the module, and its watch for audio devices
    // joins that thread's event loop: the sound thread's, not the windows' one, which would
    // look at it on every tick.
    QtMediaLayer() { QMediaDevices::audioOutputs(); }

    bool hasAudioOutput() override { return !QMediaDevices::audioOutputs().isEmpty(); }

    std::unique_ptr<SoundChannel> openSoundChannel(std::function<void()> ended) override {
        return std::make_unique<QtSoundChannel>(std::move(ended));
    }

    QWidget* makeVideoWidget(QWidget* parent) override { return new QVideoWidget(parent); }

    std::unique_ptr<MediaMovie> openMovie(
        const QString& file, std::function<QWidget*(const kalv::MovieBox&)> videoOf) override {
        return std::make_unique<QtMovie>(file, std::move(videoOf));
    }
};

}  // namespace
}  // namespace kalv::qt

extern "C" __attribute__((visibility("default"))) kalv::qt::MediaLayer* kalv_media_layer() {
    static kalv::qt::QtMediaLayer* layer = new kalv::qt::QtMediaLayer;
    return layer;
}
