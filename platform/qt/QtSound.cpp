#include "qt/QtSound.h"

#include <dlfcn.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "qt/WavFile.h"

namespace kalv::qt {

// Lives on the sound thread: turns tickets into sounds of the media layer's channel.
class SoundWorker : public QObject {
public:
    explicit SoundWorker(const std::atomic<std::uint64_t>& requested) : requested_(requested) {}

    std::atomic<std::uint64_t> playing{0};  // the ticket sounding now, 0 for none

    // Once, before any sound is asked for.
    MediaLayer* loadMedia() {
        MediaLayer* media = LoadMediaModule();
        if (media != nullptr) channel_ = media->openSoundChannel([this] { ended(); });
        return media;
    }

    void play(const QString& file, std::uint64_t ticket) {
        // A later sound, or a stop, came after this one was asked for.
        if (ticket != requested_.load()) return;
        stopCurrent();
        ticket_ = ticket;
        channel_->play(file);
    }

    void stopCurrent() {
        if (channel_ != nullptr) channel_->stop();
        ticket_ = 0;
    }

private:
    // The sound of the current ticket is over; a newer ticket is left alone.
    void ended() {
        std::uint64_t ticket = ticket_;
        if (ticket != 0) playing.compare_exchange_strong(ticket, 0);
    }

    // Found through the program's library path, which holds the folder it is built into.
    static MediaLayer* LoadMediaModule() {
        void* module = ::dlopen(kMediaModuleFile, RTLD_NOW | RTLD_LOCAL);
        void* entry = module != nullptr ? ::dlsym(module, kMediaLayerEntry) : nullptr;
        if (entry == nullptr) {
            std::fprintf(stderr, "%s: no sounds or movies: %s\n", program_invocation_short_name, ::dlerror());
            return nullptr;
        }
        return reinterpret_cast<MediaLayerEntry>(entry)();
    }

    const std::atomic<std::uint64_t>& requested_;
    std::uint64_t ticket_ = 0;
    std::unique_ptr<SoundChannel> channel_;
};

int WavLengthMs(const std::filesystem::path& file) {
    const std::optional<WavLayout> wav = ReadWavLayout(file);
    if (!wav || wav->byteRate == 0) return -1;
    return static_cast<int>(
        std::min<std::uint64_t>(wav->dataBytes * 1000 / wav->byteRate, 1u << 30));
}

namespace {
std::atomic<bool> gSoundThreadLeftBehind{false};
}  // namespace

bool SoundThreadLeftBehind() { return gSoundThreadLeftBehind.load(); }

QtSound::QtSound() : worker_(new SoundWorker(lastTicket_)) {
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

QtSound::~QtSound() {
    thread_->quit();
    if (thread_->wait(QDeadlineTimer(static_cast<qint64>(kSoundThreadExitLimitMs)))) return;
    // A media library can hang for good in a sound's teardown (one did on a cut-off file in its
    // sample cache): the thread and its sounds stay where they are, so that the program still ends.
    std::fprintf(stderr, "%s: the sound thread did not end within %lu ms; leaving it behind\n",
                 program_invocation_short_name, kSoundThreadExitLimitMs);
    gSoundThreadLeftBehind = true;
    static_cast<void>(thread_.release());
}

QtSound::Started QtSound::Play(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxSoundFileBytes) return {};
    MediaLayer* media = Media();
    if (media == nullptr) return {};
    if (!media->hasAudioOutput()) {
        if (!silenceSaid_.exchange(true))
            std::fprintf(stderr, "%s: no audio output: sounds are not played\n",
                         program_invocation_short_name);
        return {};
    }
    const std::uint64_t ticket = ++lastTicket_;
    worker_->playing = ticket;
    const QString path = QString::fromStdString(file.string());
    QMetaObject::invokeMethod(worker_, [worker = worker_, path, ticket] { worker->play(path, ticket); },
                              Qt::QueuedConnection);
    return {ticket, WavLengthMs(file)};
}

void QtSound::Stop() {
    ++lastTicket_;
    worker_->playing = 0;
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stopCurrent(); }, Qt::QueuedConnection);
}

bool QtSound::Over(std::uint64_t ticket) const { return worker_->playing.load() != ticket; }

void QtSound::LoadMedia() {
    std::call_once(loadAsked_, [this] {
        QMetaObject::invokeMethod(worker_, [this] { loaded_.set_value(worker_->loadMedia()); },
                                  Qt::QueuedConnection);
    });
}

MediaLayer* QtSound::Media() {
    LoadMedia();
    return media_.get();
}

}  // namespace kalv::qt
