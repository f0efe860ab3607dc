// Text of files that may come from an older installation: UTF-8, or else Shift_JIS (CP932).
#pragma once

#include <string>
#include <string_view>

namespace kalv {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// CP932 bytes as UTF-8. A byte that does not decode becomes U+FFFD.
std::string DecodeCp932(std::string_view bytes);

// How a text file's bytes were read. Cp932: some lines are not UTF-8 (an older installation's,
// or a stray byte); they are written back as UTF-8. The others are written back as they came.
enum class TextEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be, Cp932 };

// What becomes of a line that is neither UTF-8 nor CP932: read as UTF-8 with U+FFFD for each
// byte that does not decode, or its bytes as they are (to write it back unchanged).
enum class OddLines { Replace, Keep };

struct DecodedText {
    std::string text;  // UTF-8 (but for odd lines kept), without the byte-order mark
    TextEncoding encoding;
    // False when some bytes did not decode.
    bool exact;
};

// A byte-order mark of UTF-16 (little or big endian) decides first, then that of UTF-8. The
// rest is decoded line by line, as old CP932 lines and new UTF-8 lines can share a file: a line
// that is UTF-8 is UTF-8, any other is read as CP932.
DecodedText DecodeFileText(std::string_view bytes, OddLines odd = OddLines::Replace);

// UTF-8 text as the bytes of a file in the encoding (with its byte-order mark).
std::string EncodeFileText(std::string_view text, TextEncoding encoding);

// A file's bytes as UTF-8 text, as DecodeFileText reads them.
std::string FileTextAsUtf8(std::string_view bytes);

}  // namespace kalv
