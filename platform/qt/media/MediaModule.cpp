// The kalv_media module: hit sounds from memory straight to the sound server, other sound files
// and movies through Qt Multimedia's player.
#include <pulse/pulseaudio.h>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "qt/MediaLayer.h"
#include "qt/WavFile.h"

namespace kalv::qt {
namespace {

// A WAV file's sound as the server takes it, decoded once and kept: a hit then starts without
// reading or parsing anything.
struct PcmSound {
    pa_sample_spec layout{};  // sample format, rate and channels, as the stream takes them
    QByteArray samples;
};

// Integer PCM of 8, 16, 24 or 32 bits, or 32-bit float; none for other encodings.
std::optional<PcmSound> DecodeWav(const QString& file) {
    const std::optional<WavLayout> wav = ReadWavLayout(file.toStdString());
    if (!wav) return std::nullopt;
    PcmSound sound;
    const int bits = wav->bitsPerSample;
    if (wav->formatTag == 1 && bits == 8) {
        sound.layout.format = PA_SAMPLE_U8;
    } else if (wav->formatTag == 1 && bits == 16) {
        sound.layout.format = PA_SAMPLE_S16LE;
    } else if (wav->formatTag == 1 && bits == 24) {
        sound.layout.format = PA_SAMPLE_S24LE;
    } else if (wav->formatTag == 1 && bits == 32) {
        sound.layout.format = PA_SAMPLE_S32LE;
    } else if (wav->formatTag == 3 && bits == 32) {
        sound.layout.format = PA_SAMPLE_FLOAT32LE;
    } else {
        return std::nullopt;
    }
    sound.layout.rate = wav->sampleRate;
    sound.layout.channels = static_cast<std::uint8_t>(std::min<int>(wav->channels, 255));
    if (wav->channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&sound.layout)) return std::nullopt;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(static_cast<qint64>(wav->dataOffset)))
        return std::nullopt;
    const auto frame = static_cast<qint64>(pa_frame_size(&sound.layout));
    const qint64 bytes = static_cast<qint64>(wav->dataBytes) / frame * frame;
    sound.samples = in.read(bytes);
    if (sound.samples.size() != bytes) return std::nullopt;
    return sound;
}

// How much a stream keeps queued at the server: what a hit waits behind before it sounds.
constexpr pa_usec_t kStreamLatencyUs = 25'000;

// One connection to the sound server for the module's life, and a stream of its own for each
// sound: a stream that is there only while it sounds costs an idle program nothing.
class PulseOutput {
  public:
    PulseOutput() {
        if (loop_ == nullptr) return;
        context_ =
            pa_context_new(pa_threaded_mainloop_get_api(loop_), program_invocation_short_name);
        if (context_ == nullptr) return;
        pa_context_set_state_callback(context_, &PulseOutput::Signal, loop_);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
            pa_threaded_mainloop_start(loop_) < 0)
            return;
        {
            const Locked lock(loop_);
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(context_);
                if (state == PA_CONTEXT_READY) ready_ = true;
                if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) break;
                pa_threaded_mainloop_wait(loop_);
            }
        }
        // Without a server its thread has nothing to do.
        if (!ready_) pa_threaded_mainloop_stop(loop_);
    }

    bool ready() const { return ready_; }

    // Replaces the sound that plays. ended runs on the connection's thread once the sound has
    // sounded or its stream failed; false when the server refuses the stream.
    bool play(const PcmSound& sound, std::function<void()> ended) {
        const Locked lock(loop_);
        stopLocked();
        pa_stream* stream = pa_stream_new(context_, "hit", &sound.layout, nullptr);
        if (stream == nullptr) return false;
        playing_ = std::make_unique<Playing>(stream, sound.samples, std::move(ended));
        pa_stream_set_write_callback(stream, &PulseOutput::Writable, playing_.get());
        pa_stream_set_state_callback(stream, &PulseOutput::StateChanged, playing_.get());
        pa_buffer_attr attr;
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kStreamLatencyUs, &sound.layout));
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(-1);
        if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0) {
            stopLocked();
            return false;
        }
        return true;
    }

    void stop() {
        if (!ready_) return;
        const Locked lock(loop_);
        stopLocked();
    }

  private:
    struct Locked {
        explicit Locked(pa_threaded_mainloop* loop) : loop(loop) {
            pa_threaded_mainloop_lock(loop);
        }
        ~Locked() { pa_threaded_mainloop_unlock(loop); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
        pa_threaded_mainloop* loop;
    };

    struct Playing {
        Playing(pa_stream* stream, QByteArray samples, std::function<void()> ended)
            : stream(stream), samples(std::move(samples)), ended(std::move(ended)) {}
        pa_stream* stream;
        QByteArray samples;
        std::function<void()> ended;
        qsizetype written = 0;
        pa_operation* drain = nullptr;
    };

    static void Signal(pa_context*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    // The server asks for more: the sound goes out as fast as it takes it, then drains.
    static void Writable(pa_stream* stream, std::size_t bytes, void* data) {
        auto* playing = static_cast<Playing*>(data);
        const std::size_t frame = pa_frame_size(pa_stream_get_sample_spec(stream));
        const auto left = static_cast<std::size_t>(playing->samples.size() - playing->written);
        const std::size_t count = std::min(bytes, left) / frame * frame;
        if (count > 0) {
            pa_stream_write(stream, playing->samples.constData() + playing->written, count, nullptr,
                            0, PA_SEEK_RELATIVE);
            playing->written += static_cast<qsizetype>(count);
        }
        if (playing->written < playing->samples.size() || playing->drain != nullptr) return;
        // A sound shorter than the stream's queue starts here.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        playing->drain = pa_stream_drain(stream, &PulseOutput::Drained, playing);
    }

    static void Drained(pa_stream*, int, void* data) {
        auto* playing = static_cast<Playing*>(data);
        pa_operation_unref(playing->drain);
        playing->drain = nullptr;
        playing->ended();
    }

    static void StateChanged(pa_stream* stream, void* data) {
        if (pa_stream_get_state(stream) == PA_STREAM_FAILED) static_cast<Playing*>(data)->ended();
    }

    // The stream goes at once, with what it still holds, and calls back no more.
    void stopLocked() {
        if (!playing_) return;
        if (playing_->drain != nullptr) {
            pa_operation_cancel(playing_->drain);
            pa_operation_unref(playing_->drain);
        }
        pa_stream_set_write_callback(playing_->stream, nullptr, nullptr);
        pa_stream_set_state_callback(playing_->stream, nullptr, nullptr);
        pa_stream_disconnect(playing_->stream);
        pa_stream_unref(playing_->stream);
        playing_.reset();
    }

    pa_threaded_mainloop* loop_ = pa_threaded_mainloop_new();
    pa_context* context_ = nullptr;
    bool ready_ = false;
    std::unique_ptr<Playing> playing_;
};

// PCM WAV files from memory to the sound server; other formats, and every sound where no server
// answers, through a media player. A WAV file in another encoding is not played, as before.
class QtSoundChannel : public QObject, public SoundChannel {
  public:
    QtSoundChannel(PulseOutput& output, std::function<void()> ended)
        : output_(output), ended_(std::move(ended)) {}
    ~QtSoundChannel() override { stop(); }

    void play(const QString& file) override {
        stop();
        // A file that could not play is not tried again.
        if (said_.contains(file)) {
            ended_();
            return;
        }
        if (!output_.ready() || !file.endsWith(".wav", Qt::CaseInsensitive)) {
            playThroughPlayer(file);
            return;
        }
        const PcmSound* sound = decoded(file);
        if (sound == nullptr) {
            failed(file, "not a PCM WAV file");
            return;
        }
        // The end of a sound that was replaced meanwhile is no end of the current one.
        const std::uint64_t serial = ++serial_;
        const bool started = output_.play(*sound, [this, serial] {
            QMetaObject::invokeMethod(
                this,
                [this, serial] {
                    if (serial == serial_) ended_();
                },
                Qt::QueuedConnection);
        });
        if (!started) failed(file, "the sound server refused it");
    }

    void stop() override {
        ++serial_;
        output_.stop();
        if (player_) player_->stop();
    }

  private:
    const PcmSound* decoded(const QString& file) {
        auto [it, added] = decoded_.try_emplace(file);
        if (added) it->second = DecodeWav(file);
        return it->second ? &*it->second : nullptr;
    }

    void playThroughPlayer(const QString& file) {
        if (!player_) {
            player_ = std::make_unique<QMediaPlayer>();
            audio_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(audio_.get());
            connect(
                player_.get(), &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::InvalidMedia)
                        sayOnce(player_->source().toLocalFile(), "not a sound it can play");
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

    void failed(const QString& file, const QString& why) {
        sayOnce(file, why);
        ended_();
    }

    void sayOnce(const QString& file, const QString& why) {
        if (!said_.insert(file).second) return;
        std::fprintf(stderr, "%s: cannot play %s: %s\n", program_invocation_short_name,
                     qPrintable(file), qPrintable(why));
    }

    PulseOutput& output_;
    std::function<void()> ended_;
    std::uint64_t serial_ = 0;
    std::map<QString, std::optional<PcmSound>> decoded_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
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

    bool hasAudioOutput() override {
        return pulse_.ready() || !QMediaDevices::audioOutputs().isEmpty();
    }

    std::unique_ptr<SoundChannel> openSoundChannel(std::function<void()> ended) override {
        return std::make_unique<QtSoundChannel>(pulse_, std::move(ended));
    }

    QWidget* makeVideoWidget(QWidget* parent) override { return new QVideoWidget(parent); }

    std::unique_ptr<MediaMovie> openMovie(
        const QString& file, std::function<QWidget*(const kalv::MovieBox&)> videoOf) override {
        return std::make_unique<QtMovie>(file, std::move(videoOf));
    }

  private:
    PulseOutput pulse_;
};

}  // namespace
}  // namespace kalv::qt

extern "C" __attribute__((visibility("default"))) kalv::qt::MediaLayer* kalv_media_layer() {
    static kalv::qt::QtMediaLayer* layer = new kalv::qt::QtMediaLayer;
    return layer;
}
