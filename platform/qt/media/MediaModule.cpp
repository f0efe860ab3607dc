// The kalv_media module: hit sounds from memory through the audio output, other sound files and
// movies through Qt Multimedia's player.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "qt/MediaLayer.h"
#include "qt/WavFile.h"

namespace kalv::qt {
namespace {

// A WAV file's sound as the audio output takes it, decoded once and kept: a hit then starts
// without reading or parsing anything.
struct PcmSound {
    QAudioFormat format;
    QByteArray samples;
};

// Integer PCM of 8, 16, 24 or 32 bits, or 32-bit float; none for other encodings.
std::optional<PcmSound> DecodeWav(const QString& file) {
    const std::optional<WavLayout> wav = ReadWavLayout(file.toStdString());
    if (!wav || wav->channels == 0 || wav->sampleRate == 0) return std::nullopt;
    PcmSound sound;
    const int bits = wav->bitsPerSample;
    if (wav->formatTag == 1 && bits == 8) {
        sound.format.setSampleFormat(QAudioFormat::UInt8);
    } else if (wav->formatTag == 1 && bits == 16) {
        sound.format.setSampleFormat(QAudioFormat::Int16);
    } else if (wav->formatTag == 1 && (bits == 24 || bits == 32)) {
        sound.format.setSampleFormat(QAudioFormat::Int32);
    } else if (wav->formatTag == 3 && bits == 32) {
        sound.format.setSampleFormat(QAudioFormat::Float);
    } else {
        return std::nullopt;
    }
    sound.format.setChannelCount(wav->channels);
    sound.format.setSampleRate(static_cast<int>(wav->sampleRate));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(static_cast<qint64>(wav->dataOffset)))
        return std::nullopt;
    const qint64 frameBytes = qint64{wav->channels} * (bits / 8);
    const qint64 frames = static_cast<qint64>(wav->dataBytes) / frameBytes;
    const QByteArray data = in.read(frames * frameBytes);
    if (data.size() != frames * frameBytes) return std::nullopt;
    if (bits != 24) {
        sound.samples = data;
        return sound;
    }
    // Three bytes a sample become the top three of four.
    sound.samples.resize(data.size() / 3 * 4);
    char* out = sound.samples.data();
    for (qsizetype i = 0; i + 2 < data.size(); i += 3, out += 4) {
        out[0] = 0;
        std::memcpy(out + 1, data.constData() + i, 3);
    }
    return sound;
}

// What comes out after a sound's last bytes were handed over: the output's buffer, and some more
// for the server behind it.
int TailMs(const QAudioSink& sink) {
    return sink.format().durationForBytes(static_cast<qint32>(sink.bufferSize())) / 1000 + 100;
}

// PCM WAV files from memory through a fresh audio output stream each; everything else through
// a media player.
class QtSoundChannel : public QObject, public SoundChannel {
public:
    explicit QtSoundChannel(std::function<void()> ended) : ended_(std::move(ended)) {}
    ~QtSoundChannel() override { stop(); }

    void play(const QString& file) override {
        stop();
        if (file.endsWith(".wav", Qt::CaseInsensitive)) {
            if (const PcmSound* sound = decoded(file)) {
                playFromMemory(*sound, file);
                return;
            }
        }
        playThroughPlayer(file);
    }

    void stop() override {
        if (sink_) {
            // What is still buffered is dropped, rather than waited for.
            sink_->reset();
            release();
        }
        if (player_) player_->stop();
    }

private:
    const PcmSound* decoded(const QString& file) {
        auto [it, added] = decoded_.try_emplace(file);
        if (added) it->second = DecodeWav(file);
        return it->second ? &*it->second : nullptr;
    }

    void playFromMemory(const PcmSound& sound, const QString& file) {
        source_ = std::make_unique<QBuffer>();
        source_->setData(sound.samples);
        source_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), sound.format);
        QAudioSink* sink = sink_.get();
        // Idle: every byte is handed over. The stream goes once the rest has sounded, so that an
        // idle program has no stream to feed.
        connect(sink, &QAudioSink::stateChanged, this, [this, sink, file](QAudio::State state) {
            if (sink != sink_.get()) return;
            if (state == QAudio::IdleState) {
                QTimer::singleShot(TailMs(*sink), this, [this, sink] {
                    if (sink != sink_.get()) return;
                    release();
                    ended_();
                });
            } else if (state == QAudio::StoppedState && sink->error() != QAudio::NoError) {
                failed(file, "the audio output stopped it");
            }
        });
        sink->start(source_.get());
        if (sink == sink_.get() && sink->error() != QAudio::NoError)
            failed(file, "the audio output refused it");
    }

    void playThroughPlayer(const QString& file) {
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            output_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(output_.get());
            connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this,
                    [this](QMediaPlayer::MediaStatus status) {
                        if (status == QMediaPlayer::InvalidMedia) {
                            sayOnce(player_->source().toLocalFile(), "not a sound file it can play");
                        }
                        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                            ended_();
                    });
            connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this] {
                sayOnce(player_->source().toLocalFile(), player_->errorString());
                ended_();
            });
        }
        player_->setSource(QUrl::fromLocalFile(file));
        player_->play();
    }

    // The stream is deleted later: this may run inside one of its own signals.
    void release() {
        if (!sink_) return;
        std::unique_ptr<QAudioSink> sink = std::move(sink_);
        sink->stop();
        sink.release()->deleteLater();
        source_.release()->deleteLater();
    }

    void failed(const QString& file, const QString& why) {
        sayOnce(file, why);
        release();
        ended_();
    }

    void sayOnce(const QString& file, const QString& why) {
        if (!said_.insert(file).second) return;
        std::fprintf(stderr, "%s: cannot play %s: %s\n", program_invocation_short_name,
                     qPrintable(file), qPrintable(why));
    }

    std::function<void()> ended_;
    std::map<QString, std::optional<PcmSound>> decoded_;
    std::unique_ptr<QBuffer> source_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> output_;
    std::set<QString> said_;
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
