#include "TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace kalv {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts, and the range its second byte must fall in
// (narrower after E0, ED, F0 and F4 to shut out overlong forms, surrogates and values past
// U+10FFFF). Zero length: not a lead byte.
struct LeadByte {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

LeadByte ClassifyLead(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Without the converter only ASCII can be trusted.
std::string AsciiOnly(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out.push_back(c);
        } else {
            out.append(kReplacement);
        }
    }
    return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const LeadByte lead = ClassifyLead(c);
        if (lead.length == 0 || bytes.size() - i < lead.length) return false;
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < lead.low || second > lead.high) return false;
        for (std::size_t k = 2; k < lead.length; ++k) {
            if (!IsContinuation(static_cast<unsigned char>(bytes[i + k]))) return false;
        }
        i += lead.length;
    }
    return true;
}

std::string DecodeCp932(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return AsciiOnly(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &o, &outLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (result != static_cast<std::size_t>(-1)) continue;
        // A full buffer that made progress only needs another round; anything else is a
        // byte that does not decode, and skipping it guarantees progress.
        if (errno == E2BIG && o != buffer) continue;
        out.append(kReplacement);
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

std::string_view Utf8Bom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return text.starts_with(bom) ? text.substr(0, bom.size()) : std::string_view();
}

std::string FileTextAsUtf8(std::string_view bytes) {
    if (!IsValidUtf8(bytes)) return DecodeCp932(bytes);
    bytes.remove_prefix(Utf8Bom(bytes).size());
    return std::string(bytes);
}

}  // namespace kalv
