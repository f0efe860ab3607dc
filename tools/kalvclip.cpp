// Writes a small award movie for the tests: an uncompressed AVI of 20 frames at 10 frames a
// second (2 seconds, 160x120, no sound). Each frame has its own colour, a white bar that
// crosses the picture and its number in large digits, so a screenshot shows which frame played.
// Frames are planar YUV 4:2:0 (I420), the form decoders hand to video outputs.
// Usage: kalvclip <file>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kFrames = 20;
constexpr int kFramesPerSecond = 10;
constexpr std::uint32_t kFrameBytes = kWidth * kHeight * 3 / 2;

using Bytes = std::string;

void U16(Bytes& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void U32(Bytes& out, std::uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

// A chunk: its id, its little-endian size, its data padded to an even length.
Bytes Chunk(const char* id, const Bytes& data) {
    Bytes out(id, 4);
    U32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    if (data.size() % 2 != 0) out += '\0';
    return out;
}
Bytes List(const char* type, const Bytes& data) { return Chunk("LIST", Bytes(type, 4) + data); }

// Digits 0..9 as 3x5 cells, one row per three bits.
constexpr std::array<std::array<int, 5>, 10> kDigit = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// One frame: the full-size luma plane, then the two chroma planes at half size each way.
Bytes Frame(int n) {
    struct Rgb {
        int r, g, b;
    };
    std::vector<Rgb> pixels(kWidth * kHeight, Rgb{40 + n * 10, 60, 200 - n * 8});
    const auto fill = [&](int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h && y < kHeight; ++y)
            for (int x = x0; x < x0 + w && x < kWidth; ++x)
                pixels[static_cast<std::size_t>(y * kWidth + x)] = c;
    };
    fill(n * (kWidth - 12) / (kFrames - 1), 0, 12, kHeight, {255, 255, 255});
    const std::string number = std::to_string(n);
    constexpr int kCell = 8;
    int left = 20;
    for (const char digit : number) {
        const auto& rows = kDigit[static_cast<std::size_t>(digit - '0')];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if ((rows[static_cast<std::size_t>(row)] >> (2 - col)) & 1)
                    fill(left + col * kCell, 30 + row * kCell, kCell, kCell, {255, 220, 0});
        left += 4 * kCell;
    }
    // Studio-range BT.601, as players expect of such frames.
    const auto luma = [](const Rgb& p) {
        return 16 + (66 * p.r + 129 * p.g + 25 * p.b + 128) / 256;
    };
    const auto blue = [](const Rgb& p) {
        return 128 + (-38 * p.r - 74 * p.g + 112 * p.b + 128) / 256;
    };
    const auto red = [](const Rgb& p) {
        return 128 + (112 * p.r - 94 * p.g - 18 * p.b + 128) / 256;
    };
    Bytes out;
    out.reserve(kFrameBytes);
    for (const Rgb& p : pixels) out += static_cast<char>(luma(p));
    // Each chroma sample is the mean of its 2x2 pixels.
    const auto plane = [&](const auto& chroma) {
        for (int y = 0; y < kHeight; y += 2) {
            for (int x = 0; x < kWidth; x += 2) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += chroma(pixels[static_cast<std::size_t>((y + dy) * kWidth + x + dx)]);
                out += static_cast<char>(sum / 4);
            }
        }
    };
    plane(blue);
    plane(red);
    return out;
}

Bytes Movie() {
    Bytes avih;
    U32(avih, 1000000 / kFramesPerSecond);  // microseconds per frame
    U32(avih, kFrameBytes * kFramesPerSecond);
    U32(avih, 0);
    U32(avih, 0x10);  // has an index
    U32(avih, kFrames);
    U32(avih, 0);
    U32(avih, 1);  // streams
    U32(avih, kFrameBytes);
    U32(avih, kWidth);
    U32(avih, kHeight);
    for (int i = 0; i < 4; ++i) U32(avih, 0);

    Bytes strh("vidsI420", 8);
    U32(strh, 0);                 // flags
    U32(strh, 0);                 // priority and language
    U32(strh, 0);                 // initial frames
    U32(strh, 1);                 // scale
    U32(strh, kFramesPerSecond);  // rate: frames per second = rate / scale
    U32(strh, 0);                 // start
    U32(strh, kFrames);
    U32(strh, kFrameBytes);
    U32(strh, 0xFFFFFFFF);  // quality: default
    U32(strh, 0);           // sample size: frames vary
    U16(strh, 0);
    U16(strh, 0);
    U16(strh, kWidth);
    U16(strh, kHeight);

    Bytes strf;  // the bitmap header of the frames
    U32(strf, 40);
    U32(strf, kWidth);
    U32(strf, kHeight);
    U16(strf, 1);
    U16(strf, 12);
    strf += "I420";
    U32(strf, kFrameBytes);
    for (int i = 0; i < 4; ++i) U32(strf, 0);

    Bytes movi("movi", 4);
    Bytes index;
    for (int n = 0; n < kFrames; ++n) {
        // Offsets count from the "movi" word.
        const auto offset = static_cast<std::uint32_t>(movi.size());
        movi += Chunk("00db", Frame(n));
        index += "00db";
        U32(index, 0x10);  // a key frame
        U32(index, offset);
        U32(index, kFrameBytes);
    }
    const Bytes header =
        List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    return Chunk("RIFF", "AVI " + header + Chunk("LIST", movi) + Chunk("idx1", index));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kalvclip <file>\n");
        return 2;
    }
    const std::filesystem::path file(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Written beside and renamed, so a build that stops halfway leaves no half movie.
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << Movie();
        if (!out.flush()) {
            std::fprintf(stderr, "kalvclip: cannot write %s\n", part.c_str());
            return 1;
        }
    }
    std::filesystem::rename(part, file, error);
    if (error) {
        std::fprintf(stderr, "kalvclip: cannot write %s: %s\n", file.c_str(),
                     error.message().c_str());
        return 1;
    }
    return 0;
}
