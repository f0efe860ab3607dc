// Text of files that may come from an older installation: UTF-8, or else Shift_JIS (CP932).
#pragma once

#include <string>
#include <string_view>

namespace kalv {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// CP932 bytes as UTF-8. A byte that does not decode becomes U+FFFD.
std::string DecodeCp932(std::string_view bytes);

// A file's bytes as UTF-8: UTF-8 as is (without a leading byte-order mark), otherwise read
// as CP932.
std::string FileTextAsUtf8(std::string_view bytes);

// A UTF-8 byte-order mark at the start, if any.
std::string_view Utf8Bom(std::string_view text);

}  // namespace kalv
