// Text of files that may come from an older installation: UTF-8, or else Shift_JIS (CP932).
#pragma once

#include <string>
#include <string_view>

namespace kalv {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// CP932 bytes as UTF-8. A byte that does not decode becomes U+FFFD.
std::string DecodeCp932(std::string_view bytes);

// How a text file's bytes were read. A CP932 file is written back as UTF-8, so no file ever
// mixes the two; the others are written back as they came.
enum class TextEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be, Cp932 };

struct DecodedText {
    std::string text;  // UTF-8, without the byte-order mark
    TextEncoding encoding;
    // False when some bytes did not decode and became U+FFFD.
    bool exact;
};

// A byte-order mark of UTF-16 (little or big endian) decides first; then UTF-8 (with or without
// its mark); anything else is read as CP932.
DecodedText DecodeFileText(std::string_view bytes);

// UTF-8 text as the bytes of a file in the encoding (with its byte-order mark).
std::string EncodeFileText(std::string_view text, TextEncoding encoding);

// A file's bytes as UTF-8 text, as DecodeFileText reads them.
std::string FileTextAsUtf8(std::string_view bytes);

}  // namespace kalv
