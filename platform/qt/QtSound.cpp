#include "qt/QtSound.h"

#include <dlfcn.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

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
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(file, error);
    if (error) return -1;
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
    const auto u32 = [](const char* p) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[0])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[3])) << 24;
    };
    std::uint32_t byteRate = 0;
    // Chunks: an id, a little-endian size, the data padded to an even length.
    for (int chunks = 0; chunks < 64; ++chunks) {
        char head[8];
        if (!in.read(head, 8)) return -1;
        const std::uint32_t size = u32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            if (!in.read(fmt, 16)) return -1;
            byteRate = u32(fmt + 8);
            in.seekg(std::streamoff{size} - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            // A cut-off file, or a header that claims more than follows, sounds only what is there.
            const std::uint64_t start = static_cast<std::uint64_t>(in.tellg());
            const std::uint64_t present = std::min<std::uint64_t>(
                size, fileBytes - std::min<std::uint64_t>(start, fileBytes));
            return static_cast<int>(std::min<std::uint64_t>(present * 1000 / byteRate, 1u << 30));
        } else {
            in.seekg(std::streamoff{size} + (size & 1), std::ios::cur);
        }
    }
    return -1;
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
    // The media library can hang for good in a sound's teardown (a cut-off file in its sample
    // cache): the thread and its sounds stay where they are, so that the program still ends.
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
    if (media == nullptr || !media->hasAudioOutput()) return {};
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
