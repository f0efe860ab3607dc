// Hit sounds through the real sound layer into a sound server of the test's own: a null sink
// whose monitor is recorded, so that every sound that was played can be found in what came out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "qt/QtHost.h"

namespace kalv::qt {
namespace {

constexpr int kRecordRate = 22050;

// A short tone as a WAV file of the given encoding. tag 1 is integer PCM, 3 float, 0xFFFE the
// extensible header around integer PCM.
void WriteTone(const std::string& file, std::uint16_t tag, int bits, int channels, int rate) {
    std::string data;
    const int frames = rate / 25;  // 40 ms
    for (int i = 0; i < frames; ++i) {
        const double v = 0.4 * std::sin(2 * 3.14159265358979 * 1000 * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (tag == 3) {
                const float f = static_cast<float>(v);
                data.append(reinterpret_cast<const char*>(&f), 4);
            } else if (bits == 8) {
                data += static_cast<char>(static_cast<std::uint8_t>(128 + v * 127));
            } else {
                const auto s = static_cast<std::int32_t>(v * 2147483647.0);
                // The top bytes of a 32-bit sample, little-endian.
                for (int b = 4 - bits / 8; b < 4; ++b)
                    data += static_cast<char>((s >> (8 * b)) & 0xFF);
            }
        }
    }
    std::string fmt;
    auto put = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const int block = channels * bits / 8;
    put(fmt, tag, 2);
    put(fmt, static_cast<std::uint32_t>(channels), 2);
    put(fmt, static_cast<std::uint32_t>(rate), 4);
    put(fmt, static_cast<std::uint32_t>(rate * block), 4);
    put(fmt, static_cast<std::uint32_t>(block), 2);
    put(fmt, static_cast<std::uint32_t>(bits), 2);
    if (tag == 0xFFFE) {
        put(fmt, 22, 2);
        put(fmt, static_cast<std::uint32_t>(bits), 2);
        put(fmt, 0, 4);
        fmt += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    }
    std::string wav = "RIFF";
    put(wav, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
    wav += "WAVEfmt ";
    put(wav, static_cast<std::uint32_t>(fmt.size()), 4);
    wav += fmt + "data";
    put(wav, static_cast<std::uint32_t>(data.size()), 4);
    std::ofstream(file, std::ios::binary) << wav + data;
}

// Counts the sounds on the sink's monitor as they come: a sound starts where the signal rises
// after a stretch of quiet.
class Recorder {
  public:
    bool start(const QString& monitor) {
        parec_.start("parec", {"-d", monitor, "--raw", "--format=s16le",
                               "--rate=" + QString::number(kRecordRate), "--channels=1",
                               "--latency-msec=10"});
        // The null sink hands its monitor the first data only after up to two seconds.
        return parec_.waitForStarted(5000) && waitFor([this] { return samples_ > 0; }, 10000);
    }
    ~Recorder() {
        parec_.kill();
        parec_.waitForFinished(2000);
    }

    int onsets() const { return onsets_; }
    bool quiet(int ms) const { return quietRun_ >= kRecordRate * ms / 1000; }

    // Reads what came until the condition holds or the time is up.
    bool waitFor(const std::function<bool()>& done, int ms) {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            parec_.waitForReadyRead(10);
            take(parec_.readAllStandardOutput());
        }
        return true;
    }

  private:
    void take(const QByteArray& bytes) {
        pending_ += bytes;
        const qsizetype whole = pending_.size() / 2 * 2;
        for (qsizetype i = 0; i < whole; i += 2) {
            const auto s =
                static_cast<std::int16_t>(static_cast<std::uint8_t>(pending_[i]) |
                                          static_cast<std::uint8_t>(pending_[i + 1]) << 8);
            if (std::abs(s) > 2000) {
                if (quietRun_ >= kRecordRate / 50) ++onsets_;
                quietRun_ = 0;
            } else {
                ++quietRun_;
            }
            ++samples_;
        }
        pending_.remove(0, whole);
    }

    QProcess parec_;
    QByteArray pending_;
    std::int64_t samples_ = 0;
    std::int64_t quietRun_ = kRecordRate;
    int onsets_ = 0;
};

// A PulseAudio server of the tests' own, in a temporary folder, with one null sink; the sound
// layer finds it through PULSE_SERVER, set before the layer loads.
class HitSounds : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        const QString run = folder_->path() + "/run";
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString socket = run + "/native";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", folder_->path());
        env.insert("XDG_RUNTIME_DIR", run);
        server_ = new QProcess;
        server_->setProcessEnvironment(env);
        server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_->setStandardOutputFile(QProcess::nullDevice());
        // Running as root (as CI does) it warns, and runs all the same. Left behind by a test that
        // crashed, it ends itself once no client is left.
        server_->start("pulseaudio",
                       {"-n", "--daemonize=no", "--exit-idle-time=10", "--use-pid-file=no",
                        "--log-level=error", "-L", "module-null-sink sink_name=hits", "-L",
                        "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        if (!server_->waitForStarted(5000)) {
            problem_ = "pulseaudio cannot be started: " + server_->errorString().toStdString();
            return;
        }
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        QDeadlineTimer deadline(10000);
        const auto answers = [] {
            QProcess pactl;
            pactl.setProcessChannelMode(QProcess::MergedChannels);
            pactl.start("pactl", {"info"});
            return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit &&
                   pactl.exitCode() == 0;
        };
        while (!answers()) {
            if (deadline.hasExpired() || server_->state() != QProcess::Running) {
                problem_ = "pulseaudio did not come up";
                return;
            }
            QThread::msleep(50);
        }
        recorder_ = new Recorder;
        recording_ = recorder_->start("hits.monitor");
    }

    static void TearDownTestSuite() {
        delete recorder_;
        if (server_ != nullptr) {
            server_->terminate();
            if (!server_->waitForFinished(3000)) server_->kill();
            server_->waitForFinished(2000);
        }
        delete server_;
        delete folder_;
    }

    // Only a missing or broken server skips; a server that runs must be heard.
    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
        ASSERT_TRUE(recording_) << "the null sink's monitor cannot be recorded with parec";
    }

    // Plays the file and tells whether a sound started on the sink within a second; then waits
    // for the sink to go quiet again.
    static bool Heard(QtHost& host, const std::string& file) {
        const int before = recorder_->onsets();
        host.playSound(file, false);
        const bool heard = recorder_->waitFor([&] { return recorder_->onsets() > before; }, 1000);
        recorder_->waitFor([] { return recorder_->quiet(60); }, 1000);
        return heard;
    }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QProcess* server_ = nullptr;
    static inline Recorder* recorder_ = nullptr;
    static inline std::string problem_;
    static inline bool recording_ = false;
};

// A burst of hits, four of each of the encodings WAV files come in, each hit replacing the stream
// of the last, the same file again as darts play it: every one of them sounds.
TEST_F(HitSounds, EveryHitOfABurstIsHeard) {
    struct Encoding {
        const char* name;
        std::uint16_t tag = 1;
        int bits = 16;
        int channels = 1;
        int rate = 22050;
    };
    const Encoding encodings[] = {
        {.name = "16-bit mono"},
        {.name = "8-bit mono", .bits = 8, .rate = 11025},
        {.name = "24-bit stereo", .bits = 24, .channels = 2, .rate = 48000},
        {.name = "float stereo", .tag = 3, .bits = 32, .channels = 2, .rate = 44100},
        {.name = "extensible 16-bit", .tag = 0xFFFE},
    };
    const std::string folder = folder_->path().toStdString();
    for (const Encoding& e : encodings)
        WriteTone(folder + "/" + e.name + ".wav", e.tag, e.bits, e.channels, e.rate);
    QtHost host;
    std::string missed;
    for (int i = 0; i < 4 * static_cast<int>(std::size(encodings)); ++i) {
        const Encoding& e = encodings[i / 4];
        if (!Heard(host, folder + "/" + e.name + ".wav"))
            missed += " " + std::to_string(i) + " (" + e.name + ")";
    }
    EXPECT_EQ(missed, "") << "not heard";
}

// A file that cannot play is said once, however often it is asked for, and the hits after it
// still sound.
TEST_F(HitSounds, AFileThatCannotPlayIsSaidOnceAndTheNextHitIsHeard) {
    const std::string folder = folder_->path().toStdString();
    WriteTone(folder + "/hit.wav", 1, 16, 1, 22050);
    std::ofstream(folder + "/broken.wav") << "RIFF, then nothing a player can use";
    QtHost host;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        host.playSound(folder + "/broken.wav", true);
        EXPECT_TRUE(Heard(host, folder + "/hit.wav"));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "cannot play " + folder + "/broken.wav";
    const std::size_t first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;
}

}  // namespace
}  // namespace kalv::qt
