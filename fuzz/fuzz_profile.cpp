// Feeds arbitrary bytes as a profile file to the reader and the writer and stops at the first
// broken promise: a crash, a value that does not read back, or a line that changed though it
// was not the one written.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ProfileFile.h"
#include "TextCodec.h"
#include "basIniFileAPI.h"
#include "basProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// A section and key to read before and after each write.
struct Pair {
    std::string section;
    std::string key;
};

void Fail(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    // Aborts so the fuzzer records the input as a crash, with the message above it.
    std::abort();
}

void Check(bool holds, const char* what) {
    if (!holds) Fail(what);
}

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // Only spaces and tabs are trimmed; a blank string gives empty. For example, "  a b\t" becomes
    // "a b".
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only ASCII letters, so " Main" matches "MAIN" while other bytes must match
        // exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// What a written value reads back as: trimmed, one pair of enclosing quotes dropped.
std::string ReadBackOf(std::string_view value) {
    value = Trim(value);
    // For example, `"q"` reads back as q and `"a"b"` as a"b. A lone `"` is too short and stays.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

void Put(const fs::path& file, std::string_view bytes) {
    // Binary and truncating, so the file holds exactly these bytes.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder, in memory where possible.
fs::path MakeFolder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id in the name keeps parallel fuzzing processes apart. Anything left over under
    // the same name is removed first.
    const fs::path folder = base / ("kalv_fuzz_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The scratch folder is made the program folder before any input is read.
    kalv::SetProgramFolder(folder);
    return folder;
}

const fs::path& Folder() {
    // Made once, on the first call, which LLVMFuzzerInitialize makes before any input.
    static const fs::path folder = MakeFolder();
    return folder;
}

// Names taken from the input itself, so the fuzzer can reach its own sections and keys.
Pair PairFromInput(std::string_view text) {
    Pair pair;
    const std::size_t open = text.find('[');
    // The section lies between the first '[' and the next ']' after it. The key is the text from
    // the start of the line holding the first '=' after that ']', up to the '='. For example,
    // "[ab]\nk=v" gives section "ab" and key "k". A missing part stays empty.
    const std::size_t close = text.find(']', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
        pair.section = std::string(text.substr(open + 1, close - open - 1));
    }
    const std::size_t equals = text.find('=', close == std::string_view::npos ? 0 : close);
    if (equals != std::string_view::npos) {
        const std::size_t start = text.find_last_of("\r\n", equals);
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        pair.key = std::string(text.substr(from, equals - from));
    }
    return pair;
}

// Outside the one line written (or the lines added), the text is the same: the changed span
// of the old text holds no line end.
void CheckOnlyOneLineChanged(std::string_view before, std::string_view after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // The suffix stops where it would overlap the prefix in either text. For example, "a=1\nb=2\n"
    // against "a=15\nb=2\n" gives a prefix of 3 and a suffix of 5, leaving an empty changed span.
    // If b=2 had changed too, the span would hold a line end.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string_view changed = before.substr(prefix, before.size() - prefix - suffix);
    Check(changed.find_first_of("\r\n") == std::string_view::npos, "another line changed");
}

void CheckCleanValue(const std::string& value) {
    // These are the promises made for any value ReadProfileValue returns, whatever the file holds.
    Check(value.size() <= 254, "value longer than 254 bytes");
    Check(value.find('"') == std::string::npos, "quote left in value");
    Check(value.find('\0') == std::string::npos, "NUL left in value");
    Check(value.empty() || (value.front() != ' ' && value.back() != ' '), "blank left on value");
    Check(kalv::IsValidUtf8(value), "value is not UTF-8");
    Check(value != "not found", "'not found' came back");
}

void WriteAndCheck(const fs::path& file, std::string_view original, const std::vector<Pair>& pairs,
                   const Pair& target, std::string_view value) {
    // Each call starts from the raw input, and every value is read before the write with "?" as
    // the default.
    Put(file, original);
    std::vector<std::string> before;
    for (const Pair& p : pairs)
        before.push_back(kalv::GetProfileString(file, p.section, p.key, "?"));

    if (!kalv::WriteProfileString(file, target.section, target.key, value)) {
        // A refused write must leave every byte of the file as it was.
        Check(Contents(file) == original, "refused write changed the file");
        return;
    }
    const std::string written = Contents(file);
    // Lines that decode as neither UTF-8 nor CP932 are compared as they are.
    const kalv::DecodedText oldText = kalv::DecodeFileText(original, kalv::OddLines::Keep);
    const kalv::DecodedText newText = kalv::DecodeFileText(written, kalv::OddLines::Keep);
    const auto utf16 = [](kalv::TextEncoding e) {
        return e == kalv::TextEncoding::Utf16Le || e == kalv::TextEncoding::Utf16Be;
    };
    // A UTF-16 file must decode exactly both before and after, and keep its byte order.
    if (utf16(oldText.encoding)) {
        Check(oldText.exact && newText.exact, "UTF-16 that does not decode was written");
        Check(newText.encoding == oldText.encoding, "the file changed its encoding");
    } else {
        // CP932 lines come back as UTF-8, odd lines as they were, the mark as it was.
        const std::string_view bom = "\xEF\xBB\xBF";
        const bool hadBom = oldText.encoding == kalv::TextEncoding::Utf8WithBom;
        Check(std::string_view(written).starts_with(bom) == hadBom, "the mark changed");
        Check(newText.exact || !oldText.exact, "an odd line was made");
        // Written bytes after the mark equal their own decoding, so every line left in the file is
        // UTF-8 or an odd line kept as it was.
        Check(std::string_view(written).substr(hadBom ? bom.size() : 0) == newText.text,
              "a CP932 line was written back as CP932");
    }
    CheckOnlyOneLineChanged(oldText.text, newText.text);
    Check(kalv::GetProfileString(file, target.section, target.key, "?") == ReadBackOf(value),
          "written value does not read back");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Pairs naming the target, after trimming and ASCII case folding, are expected to change
        // and are skipped.
        if (SameName(pairs[i].section, target.section) && SameName(pairs[i].key, target.key)) {
            continue;
        }
        Check(kalv::GetProfileString(file, pairs[i].section, pairs[i].key, "?") == before[i],
              "another key reads differently");
    }
    // Writing the same value again must leave the file byte for byte the same.
    Check(kalv::WriteProfileString(file, target.section, target.key, value), "rewrite failed");
    Check(Contents(file) == written, "the same write twice changed the file again");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Folder();
    // The lambda captures nothing, so it converts to the plain function pointer atexit takes.
    std::atexit([] { fs::remove_all(Folder()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path file = Folder() / "fuzz.ini";
    // Case variants of one name ("S"/"k" and "s"/"K"), empty names and a pair from the input. The
    // input's pair comes last, so pairs.back() is it.
    const std::vector<Pair> pairs = {
        {"S", "k"}, {"s", "K"}, {"Main", "Name"}, {"", ""}, {"T", "x"}, PairFromInput(input),
    };

    Put(file, input);
    for (const Pair& p : pairs) {
        Check(kalv::IsValidUtf8(kalv::GetProfileString(file, p.section, p.key, "?")),
              "read value is not UTF-8");
        // The same file is also read by name through ReadProfileValue.
        CheckCleanValue(kalv::ReadProfileValue(p.section, p.key, "FUZZ.INI"));
    }

    // The last 24 bytes of the input, or all of it when shorter, serve as a value.
    const std::string_view tail = input.substr(input.size() > 24 ? input.size() - 24 : 0);
    const std::string values[] = {
        "v", " 5", "\"q\"", "a=b \" c", std::string("x\0y", 3), std::string(tail)};
    // The first byte chooses both writes; an empty input uses 0. For example, byte 43 gives 43 % 6
    // = 1, so the first write puts " 5" to {"s", "K"}, and 43 / 6 = 7, 7 % 6 = 1, so the second
    // write puts " 5" to the input's pair.
    const std::size_t pick = size == 0 ? 0 : static_cast<std::uint8_t>(input[0]);
    WriteAndCheck(file, input, pairs, pairs[pick % pairs.size()], values[pick % 6]);
    WriteAndCheck(file, input, pairs, pairs.back(), values[(pick / 6) % 6]);
    return 0;
}
