// Writes the bundled sound set: short synthesised WAV files (22.05 kHz, 16-bit mono) for the
// turn, hit, bull, miss, bust, game-end, award and menu sounds. Usage: kalvsounds <folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// This rate is used both to generate the samples and in the WAV header, where the byte rate is
// kRate × 2 for 16-bit mono.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Bell, Square, Noise };

struct Note {
    double hz;       // start pitch; 0 is a rest
    double seconds;
    Wave wave = Wave::Bell;
    double glideTo = 0;  // end pitch of a slide, 0 for none
    // This factor scales the finished sample; WriteWav later clamps the result to [-1, 1].
    double volume = 0.8;
};

using Samples = std::vector<double>;

// One note with a quick attack and a decay, so notes never click.
void Add(Samples& out, const Note& n) {
    // The sample count is truncated; for example, 0.12 s gives 2646 samples.
    const int count = static_cast<int>(n.seconds * kRate);
    // The phase is accumulated step by step instead of being computed as 2π·hz·t, so a glide
    // changes pitch without jumps in the waveform.
    double phase = 0;
    // The seed is reset for each note, so every noise burst is the same sequence and the files
    // come out identical on each run.
    std::uint32_t noise = 12345;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = static_cast<double>(i) / count;
        // A glide moves linearly in Hz from hz to glideTo across the length of the note.
        const double hz = n.glideTo > 0 ? n.hz + (n.glideTo - n.hz) * progress : n.hz;
        phase += 2 * kPi * hz / kRate;
        double v = 0;
        switch (n.wave) {
            case Wave::Sine: v = std::sin(phase); break;
            // The partial weights add up to 1.0; the third partial at 3.01 is slightly off the
            // harmonic.
            case Wave::Bell: v = 0.7 * std::sin(phase) + 0.2 * std::sin(2 * phase) + 0.1 * std::sin(3.01 * phase); break;
            case Wave::Square: v = std::sin(phase) > 0 ? 0.5 : -0.5; break;
            case Wave::Noise:
                // This is a linear congruential step in 32-bit arithmetic that wraps around. The
                // top 24 bits divided by 2^23 fall in [0, 2), and subtracting 1 gives [-1, 1).
                noise = noise * 1664525u + 1013904223u;
                v = static_cast<double>(noise >> 8) / (1u << 23) - 1.0;
                break;
        }
        // The attack ramps up over the first 5 ms, which is about 110 samples.
        const double attack = std::min(1.0, t / 0.005);
        // A bell decays exponentially to e^-4 ≈ 0.018 by the end of the note; the other waves fall
        // linearly to 0.4.
        const double decay = n.wave == Wave::Bell ? std::exp(-4.0 * progress) : 1.0 - progress * 0.6;
        // The release fades the last 10 ms to zero.
        const double release = std::min(1.0, (n.seconds - t) / 0.01);
        // A rest (hz 0) still adds its length as silence.
        out.push_back(hz > 0 ? v * attack * decay * std::max(0.0, release) * n.volume : 0.0);
    }
}

Samples Tune(const std::vector<Note>& notes) {
    Samples out;
    for (const Note& n : notes) Add(out, n);
    return out;
}

bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The peak is 30000, below the 16-bit limit of 32767; the cast through int16 keeps the
    // two's-complement bit pattern.
    for (double s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(s, -1.0, 1.0) * 30000)));
    // The result is the stream state after every write, so a failed open or any failed write
    // returns false.
    return static_cast<bool>(out);
}

// Pitches of an equal-tempered scale.
double Pitch(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Each pip is 12% higher than the one before and is followed by a 20 ms rest. With three pips at
// Pitch(3) ≈ 523 Hz, the pitches are 523, 586 and 649 Hz.
std::vector<Note> Pips(int count, double hz, Wave wave, double length) {
    std::vector<Note> notes;
    for (int i = 0; i < count; ++i) {
        notes.push_back({hz * (1 + 0.12 * i), length, wave});
        notes.push_back({0, 0.02});
    }
    return notes;
}

// Each step counts semitones from A4, and every note has the same length.
std::vector<Note> Arpeggio(std::initializer_list<int> steps, double each, Wave wave = Wave::Bell) {
    std::vector<Note> notes;
    for (int s : steps) notes.push_back({Pitch(s), each, wave});
    return notes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kalvsounds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // An error here is ignored; if the folder is missing, the writes fail and are reported below.
    std::filesystem::create_directories(folder, error);
    const std::vector<std::pair<const char*, std::vector<Note>>> sounds = {
        {"start.wav", Arpeggio({3, 7, 10, 15}, 0.12)},
        {"change.wav", Arpeggio({7, 3}, 0.16)},
        {"dartsout.wav", Arpeggio({3, 7, 10, 15, 10, 15, 19}, 0.13)},
        {"bull.wav", {{Pitch(-17), 0.06, Wave::Noise, 0, 0.5}, {Pitch(10), 0.22}}},
        {"inbull.wav", {{Pitch(-17), 0.06, Wave::Noise, 0, 0.5}, {Pitch(15), 0.12}, {Pitch(22), 0.2}}},
        {"single.wav", Pips(1, Pitch(3), Wave::Bell, 0.11)},
        {"double.wav", Pips(2, Pitch(3), Wave::Bell, 0.09)},
        {"triple.wav", Pips(3, Pitch(3), Wave::Bell, 0.08)},
        {"cricket-single.wav", Pips(1, Pitch(-2), Wave::Square, 0.1)},
        {"cricket-double.wav", Pips(2, Pitch(-2), Wave::Square, 0.08)},
        {"cricket-triple.wav", Pips(3, Pitch(-2), Wave::Square, 0.07)},
        {"miss.wav", {{Pitch(-26), 0.16, Wave::Sine, Pitch(-31), 0.9}}},
        {"bust.wav", {{Pitch(-14), 0.5, Wave::Square, Pitch(-26), 0.6}}},
        {"award.wav", Arpeggio({7, 10, 14, 19, 22, 26}, 0.1)},
        {"ton80.wav", Arpeggio({3, 7, 10, 15, 19, 22, 27, 31}, 0.09)},
        {"coin.wav", {{Pitch(26), 0.07}, {Pitch(31), 0.25}}},
        {"select.wav", {{Pitch(19), 0.1, Wave::Sine}}},
    };
    bool ok = true;
    // The call comes before "&& ok", so every file is still attempted after a failure.
    for (const auto& [name, notes] : sounds) ok = WriteWav(folder / name, Tune(notes)) && ok;
    if (!ok) std::fprintf(stderr, "kalvsounds: could not write every file in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
