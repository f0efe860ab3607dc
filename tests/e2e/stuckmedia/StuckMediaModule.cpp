// Stands in for the kalv_media module where the media library hangs as it does on a cut-off WAV:
// an audio output is there, sounds never report their end, and a sound channel's teardown waits
// for good. Loaded in place of the real module through LD_LIBRARY_PATH.
#include <QWidget>
#include <future>

#include "qt/MediaLayer.h"

namespace {

using kalv::qt::MediaLayer;
using kalv::qt::MediaMovie;
using kalv::qt::SoundChannel;

class StuckChannel : public SoundChannel {
  public:
    ~StuckChannel() override { std::promise<void>().get_future().wait(); }
    void play(const QString&) override {}
    void stop() override {}
};

class NoMovie : public MediaMovie {
  public:
    Status status() override { return Status::Unplayable; }
    void showIn(kalv::MovieBox&) override {}
    void place(int, int, int, int) override {}
    void play() override {}
    void stop() override {}
    std::int64_t lengthMs() override { return 0; }
    std::int64_t positionMs() override { return 0; }
};

class StuckLayer : public MediaLayer {
  public:
    bool hasAudioOutput() override { return true; }
    std::unique_ptr<SoundChannel> openSoundChannel(std::function<void()>) override {
        return std::make_unique<StuckChannel>();
    }
    QWidget* makeVideoWidget(QWidget* parent) override { return new QWidget(parent); }
    std::unique_ptr<MediaMovie> openMovie(const QString&,
                                          std::function<QWidget*(const kalv::MovieBox&)>) override {
        return std::make_unique<NoMovie>();
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) kalv::qt::MediaLayer* kalv_media_layer() {
    static StuckLayer* layer = new StuckLayer;
    return layer;
}
