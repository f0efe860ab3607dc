/*
 * Turns file bytes into UTF-8 text while recording the encoding it found, and turns text back into
 * file bytes. DecodeFileText picks the decoder by byte-order mark: UTF-16 goes to DecodeUtf16, and
 * everything else goes to DecodeLines. DecodeLines keeps valid UTF-8 as it is and decodes each
 * other line as CP932 through iconv. Lines that fail both keep their bytes or get U+FFFD, as
 * OddLines says. EncodeFileText puts the mark back or rebuilds UTF-16, and ClassifyLead's table
 * serves validation, replacement and UTF-16 encoding alike.
 */
#include "TextCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace kalv {

namespace {

// U+FFFD in UTF-8, appended once for each byte or unit that cannot be decoded.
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
    // C0 and C1 are left out because they could only start overlong forms of ASCII; F5 and above
    // never lead.
    if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
    // E0 80 80 would be an overlong U+0000, so the second byte starts at A0.
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    // ED A0 80 would be U+D800, a surrogate, so the second byte stops at 9F.
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
    // F4 90 80 80 would be U+110000, past the last code point.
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
        // The whole sequence must fit before it is indexed; a lead byte E3 with only one byte
        // after it fails here.
        if (lead.length == 0 || bytes.size() - i < lead.length) return false;
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        // Every narrowed range lies inside 80–BF, so this check also proves the second byte is a
        // continuation byte.
        if (second < lead.low || second > lead.high) return false;
        for (std::size_t k = 2; k < lead.length; ++k) {
            if (!IsContinuation(static_cast<unsigned char>(bytes[i + k]))) return false;
        }
        i += lead.length;
    }
    return true;
}

namespace {

// One converter for many lines: opening one costs more than decoding a line.
class Cp932Decoder {
  public:
    // iconv_open returns (iconv_t)-1 when the conversion is not available, and AppendTo then falls
    // back to AsciiOnly.
    Cp932Decoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Decoder() {
        if (cd_ != kNone) iconv_close(cd_);
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // Appends the bytes as UTF-8; false when some byte did not decode and became U+FFFD.
    bool AppendTo(std::string& out, std::string_view bytes) {
        if (cd_ == kNone) {
            const std::string ascii = AsciiOnly(bytes);
            out.append(ascii);
            // AsciiOnly turns each non-ASCII byte into three bytes, so equal sizes mean every byte
            // was ASCII.
            return ascii.size() == bytes.size();
        }
        // Resets the conversion state so nothing left from an earlier line carries over.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        bool exact = true;
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* o = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &in, &inLeft, &o, &outLeft);
            // Output converted before an error is kept; only the failing byte is replaced.
            out.append(buffer, static_cast<std::size_t>(o - buffer));
            if (result != static_cast<std::size_t>(-1)) continue;
            // A full buffer that made progress only needs another round; anything else is a
            // byte that does not decode, and skipping it guarantees progress.
            if (errno == E2BIG && o != buffer) continue;
            out.append(kReplacement);
            exact = false;
            ++in;
            --inLeft;
        }
        return exact;
    }

  private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t cd_;
};

}  // namespace

std::string DecodeCp932(std::string_view bytes) {
    std::string out;
    // The extra half leaves room for two-byte characters that grow to three UTF-8 bytes.
    out.reserve(bytes.size() + bytes.size() / 2);
    Cp932Decoder().AppendTo(out, bytes);
    return out;
}

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Callers pass only scalar values up to U+10FFFF, never a lone surrogate.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

DecodedText DecodeUtf16(std::string_view body, TextEncoding encoding) {
    const bool little = encoding == TextEncoding::Utf16Le;
    auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(body[i]);
        const auto b = static_cast<unsigned char>(body[i + 1]);
        // The bytes 41 00 give 0x0041 when little-endian and 0x4100 when big-endian.
        return static_cast<char32_t>(little ? a | (b << 8) : (a << 8) | b);
    };
    DecodedText decoded{{}, encoding, true};
    decoded.text.reserve(body.size());
    const std::size_t units = body.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        const char32_t unit = unitAt(2 * u);
        if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) {
            const char32_t low = unitAt(2 * (u + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
                AppendUtf8(decoded.text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++u;
                continue;
            }
        }
        // A low surrogate on its own, or a high surrogate not followed by a low one, cannot be
        // decoded.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            decoded.text.append(kReplacement);
            decoded.exact = false;
            continue;
        }
        AppendUtf8(decoded.text, unit);
    }
    // A trailing odd byte cannot form a unit, so it adds one replacement.
    if (body.size() % 2 != 0) {
        decoded.text.append(kReplacement);
        decoded.exact = false;
    }
    return decoded;
}

// Valid UTF-8 as UTF-16 code units, each as two bytes in the given order.
std::string EncodeUtf16(std::string_view text, bool little) {
    // Starting with the mark means that decoding the result picks the same byte order again.
    std::string out(little ? kUtf16LeBom : kUtf16BeBom);
    out.reserve(out.size() + 2 * text.size());
    auto put = [&](char32_t unit) {
        const char hi = static_cast<char>(unit >> 8);
        const char lo = static_cast<char>(unit & 0xFF);
        out.push_back(little ? lo : hi);
        out.push_back(little ? hi : lo);
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Assumes valid UTF-8, so the lead byte alone gives the length.
        const std::size_t length = lead < 0x80 ? 1 : ClassifyLead(lead).length;
        // Masks the lead's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        if (c >= 0x10000) {
            // U+1F600 becomes D83D then DE00.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

}  // namespace

namespace {

// A line that is neither UTF-8 nor CP932 is most likely UTF-8 with a stray byte: its characters
// stay, each byte that is no part of one becomes U+FFFD.
void AppendUtf8Replacing(std::string& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = c < 0x80 ? 1 : ClassifyLead(c).length;
        // substr clamps at the end, so a cut-short sequence fails too. Only its lead byte is then
        // replaced, and the scan goes on at the next byte.
        if (length > 1 && !IsValidUtf8(bytes.substr(i, length))) length = 0;
        if (length == 0) {
            out.append(kReplacement);
            ++i;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
}

// Each line on its own (line ends are ASCII, never inside a CP932 character): one stray byte
// must not turn the UTF-8 of every other line into CP932.
DecodedText DecodeLines(std::string_view body, TextEncoding encoding, OddLines odd) {
    // A body that is all valid UTF-8 is returned whole, keeping the encoding its mark gave.
    if (IsValidUtf8(body)) return {std::string(body), encoding, true};
    // A body without a mark that holds any non-UTF-8 line is reported as Cp932. A body with the
    // UTF-8 mark keeps Utf8WithBom, so EncodeFileText writes the mark back.
    DecodedText decoded{{}, TextEncoding::Cp932, true};
    if (encoding == TextEncoding::Utf8WithBom) decoded.encoding = encoding;
    decoded.text.reserve(body.size() + body.size() / 2);
    Cp932Decoder cp932;
    for (std::size_t pos = 0; pos < body.size();) {
        // A line runs up to the next CR or LF, or to the end of the body.
        const std::size_t end = std::min(body.find_first_of("\r\n", pos), body.size());
        const std::string_view line = body.substr(pos, end - pos);
        if (IsValidUtf8(line)) {
            decoded.text.append(line);
        } else {
            const std::size_t start = decoded.text.size();
            if (!cp932.AppendTo(decoded.text, line)) {
                decoded.exact = false;
                // Drops any partial CP932 output, so each line is decoded entirely one way.
                decoded.text.resize(start);
                if (odd == OddLines::Keep) {
                    // The raw bytes leave the text as invalid UTF-8; exact being false says so.
                    decoded.text.append(line);
                } else {
                    AppendUtf8Replacing(decoded.text, line);
                }
            }
        }
        // Copies the run of CR and LF bytes unchanged, so "\r\n\r\n" and blank lines keep their
        // bytes.
        const std::size_t next = std::min(body.find_first_not_of("\r\n", end), body.size());
        decoded.text.append(body.substr(end, next - end));
        pos = next;
    }
    return decoded;
}

}  // namespace

DecodedText DecodeFileText(std::string_view bytes, OddLines odd) {
    // The UTF-16 marks are tested first; FF and FE can never begin valid UTF-8.
    if (bytes.starts_with(kUtf16LeBom)) {
        return DecodeUtf16(bytes.substr(kUtf16LeBom.size()), TextEncoding::Utf16Le);
    }
    if (bytes.starts_with(kUtf16BeBom)) {
        return DecodeUtf16(bytes.substr(kUtf16BeBom.size()), TextEncoding::Utf16Be);
    }
    if (bytes.starts_with(kUtf8Bom)) {
        return DecodeLines(bytes.substr(kUtf8Bom.size()), TextEncoding::Utf8WithBom, odd);
    }
    return DecodeLines(bytes, TextEncoding::Utf8, odd);
}

std::string EncodeFileText(std::string_view text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8WithBom:
            return std::string(kUtf8Bom) + std::string(text);
        case TextEncoding::Utf16Le:
            return EncodeUtf16(text, true);
        case TextEncoding::Utf16Be:
            return EncodeUtf16(text, false);
        case TextEncoding::Utf8:
        // No CP932 encoder exists here, so Cp932 text is written out as its UTF-8 bytes.
        case TextEncoding::Cp932:
            break;
    }
    return std::string(text);
}

// Keeps only the decoded text and drops the encoding that was found.
std::string FileTextAsUtf8(std::string_view bytes) { return DecodeFileText(bytes).text; }

}  // namespace kalv
