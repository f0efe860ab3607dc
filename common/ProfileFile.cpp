#include "ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "TextCodec.h"
#include "basIniFileAPI.h"

namespace kalv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr const char* kTemporarySuffix = ".tmp";

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool HasLineEnd(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// One line: its content, then its own line end (CRLF, LF, CR, or none on the last line).
struct Line {
    std::size_t start;
    std::size_t contentEnd;
    std::size_t end;
};

Line LineAt(std::string_view text, std::size_t start) {
    std::size_t contentEnd = start;
    while (contentEnd < text.size() && !IsLineEnd(text[contentEnd])) ++contentEnd;
    std::size_t end = contentEnd;
    if (end < text.size()) {
        ++end;
        if (text[contentEnd] == '\r' && end < text.size() && text[end] == '\n') ++end;
    }
    return {start, contentEnd, end};
}

// The line end new lines get: the file's first one, CRLF when it has none.
std::string_view LineEndOf(std::string_view text) {
    const Line first = LineAt(text, 0);
    return first.end > first.contentEnd
               ? text.substr(first.contentEnd, first.end - first.contentEnd)
               : std::string_view("\r\n");
}

// The trimmed name of a `[name]` line; the name runs to the last `]`, so text after it
// (a comment) is ignored.
std::optional<std::string_view> SectionName(std::string_view trimmed) {
    if (!trimmed.starts_with('[')) return std::nullopt;
    const std::size_t close = trimmed.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(trimmed.substr(1, close - 1));
}

// Where a key stands in the first section of its name, or where it would go.
struct Match {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine{};
    std::size_t keyStart = 0;  // after the line's indentation, which a rewrite keeps
    std::string_view keyName;  // spelled as in the file
    std::string_view value;
    Line lastFilled{};  // the section's last non-blank line (its header at least)
};

// One line as the reads see it: a section header, a key with its value, or neither.
struct ParsedLine {
    Line line{};
    std::string_view content;                 // without the blanks around it
    std::optional<std::string_view> section;  // the name of a header
    bool isKey = false;
    std::string_view key;
    std::string_view value;
};

ParsedLine ParseLine(std::string_view text, std::size_t pos) {
    ParsedLine parsed;
    parsed.line = LineAt(text, pos);
    const Line& line = parsed.line;
    parsed.content = Trim(text.substr(line.start, line.contentEnd - line.start));
    parsed.section = SectionName(parsed.content);
    const std::size_t equals = parsed.content.find('=');
    if (!parsed.section && !parsed.content.starts_with(';') && equals != std::string_view::npos) {
        parsed.isKey = true;
        parsed.key = Trim(parsed.content.substr(0, equals));
        parsed.value = Trim(parsed.content.substr(equals + 1));
    }
    return parsed;
}

Match Find(std::string_view text, std::string_view section, std::string_view key) {
    Match match;
    section = Trim(section);
    key = Trim(key);
    for (std::size_t pos = 0; pos < text.size();) {
        const ParsedLine parsed = ParseLine(text, pos);
        pos = parsed.line.end;
        if (parsed.section) {
            if (match.sectionFound) break;  // later sections of the same name are never read
            if (SameIgnoringCase(*parsed.section, section)) {
                match.sectionFound = true;
                match.lastFilled = parsed.line;
            }
            continue;
        }
        if (!match.sectionFound || parsed.content.empty()) continue;
        match.lastFilled = parsed.line;
        if (parsed.isKey && SameIgnoringCase(parsed.key, key)) {
            match.keyFound = true;
            match.keyLine = parsed.line;
            match.keyStart = static_cast<std::size_t>(parsed.content.data() - text.data());
            match.keyName = parsed.key;
            match.value = parsed.value;
            break;
        }
    }
    return match;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string Edited(std::string_view text, const Match& match, std::string_view section,
                   std::string_view key, std::string_view value) {
    const std::string_view eol = LineEndOf(text);
    key = Trim(key);  // blanks around a new key would be dropped by its first rewrite anyway
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 16);
    if (match.keyFound) {
        out.append(text.substr(0, match.keyStart));
        out.append(match.keyName).append("=").append(value);
        out.append(text.substr(match.keyLine.contentEnd));
    } else if (match.sectionFound) {
        const Line& after = match.lastFilled;
        out.append(text.substr(0, after.end));
        if (after.end == after.contentEnd) out.append(eol);  // the file's last line had no end
        out.append(key).append("=").append(value).append(eol);
        out.append(text.substr(after.end));
    } else {
        out.append(text);
        if (!text.empty() && !IsLineEnd(text.back())) out.append(eol);
        out.append("[").append(section).append("]").append(eol);
        out.append(key).append("=").append(value).append(eol);
    }
    return out;
}

// Names and values that would read back as other lines or as another key are refused, so a
// write never changes what the rest of the file means; so is text that is not UTF-8, which
// would read back as CP932. A name holding U+FFFD could be one whose bytes did not decode, which
// a read finds and a write would not.
bool Storable(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view name = Trim(key);
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    return IsValidUtf8(section) && IsValidUtf8(key) && IsValidUtf8(value) &&
           section.find(kReplacement) == std::string_view::npos &&
           key.find(kReplacement) == std::string_view::npos && !HasLineEnd(section) &&
           !HasLineEnd(key) && !HasLineEnd(value) && key.find('=') == std::string_view::npos &&
           !name.starts_with('[') && !name.starts_with(';');
}

enum class ReadStatus { kRead, kMissing, kFailed, kRefused };

struct FileBytes {
    ReadStatus status = ReadStatus::kFailed;
    std::string bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    std::string why;  // of a refusal
};

// Said once per file and run: the program reads its files again and again.
void ReportRefused(const fs::path& file, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(file.string()).second) return;
    std::fprintf(stderr, "%s: %s: %s; not read, the defaults are used\n",
                 program_invocation_short_name, file.c_str(), why.c_str());
}

FileBytes Refused(const fs::path& file, const std::string& why) {
    ReportRefused(file, why);
    FileBytes result;
    result.status = ReadStatus::kRefused;
    result.why = why;
    return result;
}

// Only a regular file of sane size is read: a pipe would block, a device could be endless. A
// refusal names the file as the caller knows it.
FileBytes ReadBytes(const fs::path& file, const fs::path& named) {
    FileBytes result;
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) result.status = ReadStatus::kMissing;
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return Refused(named, "not a regular file");
    }
    if (info.st_size > static_cast<off_t>(kMaxProfileFileBytes)) {
        close(fd);
        return Refused(named, "larger than 4 MB");
    }
    result.mode = info.st_mode & 07777;
    result.owner = info.st_uid;
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return result;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
        // It grew while it was read.
        if (result.bytes.size() > kMaxProfileFileBytes) {
            close(fd);
            return Refused(named, "larger than 4 MB");
        }
    }
    close(fd);
    result.status = ReadStatus::kRead;
    return result;
}

// As Windows keeps a read-only file: one the user may not write is left as it is, even where
// the folder would let a rename replace it.
bool MayReplace(const FileBytes& old) {
    return old.status == ReadStatus::kMissing ||
           (old.status == ReadStatus::kRead && old.owner == geteuid() && (old.mode & S_IWUSR) != 0);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A name beside the target that no other writer, in this process or another, picks.
int CreateTemporary(const fs::path& target, fs::path& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target.parent_path() /
               ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
                std::to_string(counter++) + kTemporarySuffix);
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The new content goes to a temporary file that replaces the target in one rename, so the
// target is either the old file or the whole new one. A replaced file keeps its permissions.
// 0, or the errno of the step that failed.
int ReplaceFile(const fs::path& target, std::string_view data, const FileBytes& old) {
    fs::path temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0) return errno != 0 ? errno : EIO;
    errno = 0;
    bool ok = WriteAll(fd, data) &&
              (old.status != ReadStatus::kRead || fchmod(fd, old.mode) == 0) && fsync(fd) == 0;
    int error = ok ? 0 : (errno != 0 ? errno : ENOSPC);  // a write of nothing: the disk is full
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) unlink(temp.c_str());
    return ok ? 0 : error;
}

// Why a file that is there may not be replaced, for the report.
std::string WhyNotReplaced(const FileBytes& old) {
    if (old.status == ReadStatus::kRead) return std::strerror(EACCES);
    if (old.status == ReadStatus::kRefused) return old.why;
    return "cannot be read";
}

// A link is followed, so the file it points at is replaced rather than the link itself.
fs::path Target(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    fs::path resolved = fs::weakly_canonical(file, ec);
    return ec ? file : resolved;
}

// Section and key names match in any ASCII letter case.
struct NoCaseHash {
    std::size_t operator()(std::string_view s) const {
        std::size_t hash = 14695981039346656037ULL;
        for (const char c : s) {
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ULL;
        }
        return hash;
    }
};

struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const { return SameIgnoringCase(a, b); }
};

// Every value a read can find, as Find finds it: the first section of each name, the first
// key of each name in it. Views into the cached text.
using KeyIndex = std::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual>;
using SectionIndex = std::unordered_map<std::string_view, KeyIndex, NoCaseHash, NoCaseEqual>;

SectionIndex IndexOf(std::string_view text) {
    SectionIndex sections;
    KeyIndex* current = nullptr;
    for (std::size_t pos = 0; pos < text.size();) {
        const ParsedLine parsed = ParseLine(text, pos);
        pos = parsed.line.end;
        if (parsed.section) {
            const auto [it, first] = sections.try_emplace(*parsed.section);
            current = first ? &it->second : nullptr;
        } else if (current != nullptr && parsed.isKey) {
            current->try_emplace(parsed.key, parsed.value);
        }
    }
    return sections;
}

// The text of the files read lately, so a file is decoded and indexed once per change. An
// entry holds while the file keeps its inode, size and modification time. A file changed within
// one step of the file system's timestamps before it was read is read again every time, since a
// second change within that step could keep all three. File systems that keep whole seconds
// (FAT: two) show it in the nanoseconds; the others step at least every clock tick (at most
// 10 ms).
struct CachedText {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool settled = false;
    std::string text;
    SectionIndex index;  // into text

    // The section's keys, as Find reads them; null when the section is missing.
    const KeyIndex* Section(std::string_view section) const {
        const auto found = index.find(Trim(section));
        return found == index.end() ? nullptr : &found->second;
    }
};

const std::string_view* ValueIn(const KeyIndex& keys, std::string_view key) {
    const auto value = keys.find(Trim(key));
    return value == keys.end() ? nullptr : &value->second;
}

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

long long TimestampStepNs(const timespec& modified) {
    return modified.tv_nsec == 0 ? 2'000'000'000LL : 20'000'000LL;
}

bool Unchanged(const CachedText& cached, const struct stat& info) {
    return cached.settled && cached.device == info.st_dev && cached.inode == info.st_ino &&
           cached.size == info.st_size && cached.modified.tv_sec == info.st_mtim.tv_sec &&
           cached.modified.tv_nsec == info.st_mtim.tv_nsec;
}

// The file's text as UTF-8 with its index, or null when it cannot be read.
const CachedText* FileText(const fs::path& file) {
    static std::unordered_map<std::string, CachedText> cache;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Looked at before it is read: a change in between is read now and seen again next time.
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) {
        cache.erase(file.native());
        return nullptr;
    }
    CachedText& cached = cache[file.native()];
    if (Unchanged(cached, info)) return &cached;
    const FileBytes loaded = ReadBytes(file, file);
    if (loaded.status != ReadStatus::kRead) {
        cache.erase(file.native());
        return nullptr;
    }
    cached.device = info.st_dev;
    cached.inode = info.st_ino;
    cached.size = info.st_size;
    cached.modified = info.st_mtim;
    cached.settled = Nanoseconds(now) - Nanoseconds(info.st_mtim) > TimestampStepNs(info.st_mtim);
    cached.index.clear();
    cached.text = FileTextAsUtf8(loaded.bytes);
    cached.index = IndexOf(cached.text);
    return &cached;
}

}  // namespace

std::string GetProfileString(const fs::path& file, std::string_view section, std::string_view key,
                             std::string_view fallback) {
    const CachedText* cached = FileText(file);
    const KeyIndex* found = cached == nullptr ? nullptr : cached->Section(section);
    const std::string_view* value = found == nullptr ? nullptr : ValueIn(*found, key);
    return std::string(value != nullptr ? Unquoted(*value) : fallback);
}

std::vector<std::string> GetProfileStrings(const fs::path& file, std::string_view section,
                                           std::span<const std::string_view> keys,
                                           std::string_view fallback) {
    std::optional<std::vector<std::string>> values =
        ReadableProfileStrings(file, section, keys, fallback);
    return values ? std::move(*values) : std::vector<std::string>(keys.size(), std::string(fallback));
}

std::optional<std::vector<std::string>> ReadableProfileStrings(
    const fs::path& file, std::string_view section, std::span<const std::string_view> keys,
    std::string_view fallback) {
    const CachedText* cached = FileText(file);
    if (cached == nullptr) return std::nullopt;
    const KeyIndex* found = cached->Section(section);
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const std::string_view key : keys) {
        const std::string_view* value = found == nullptr ? nullptr : ValueIn(*found, key);
        values.emplace_back(value != nullptr ? Unquoted(*value) : fallback);
    }
    return values;
}

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    const ProfileEntry entry[] = {{section, key, value}};
    return WriteProfileStrings(file, entry);
}

bool WriteProfileStrings(const fs::path& file, std::span<const ProfileEntry> entries) {
    std::vector<ProfileEntry> storable;
    for (const ProfileEntry& e : entries) {
        if (Storable(e.section, e.key, e.value)) storable.push_back(e);
    }
    if (storable.empty()) return false;
    const fs::path target = Target(file);
    const FileBytes old = ReadBytes(target, file);
    if (!MayReplace(old)) {
        ReportNotWritten(file, WhyNotReplaced(old));
        return false;
    }
    // A line that decodes as neither UTF-8 nor CP932 keeps its bytes; UTF-16 has no lines of
    // its own encoding to keep, so such a file is left as it is.
    const DecodedText decoded = DecodeFileText(old.bytes, OddLines::Keep);
    const bool utf16 =
        decoded.encoding == TextEncoding::Utf16Le || decoded.encoding == TextEncoding::Utf16Be;
    if (utf16 && !decoded.exact) {
        ReportNotWritten(file, "UTF-16 that does not decode");
        return false;
    }
    std::string body = decoded.text;
    for (const ProfileEntry& e : storable) {
        body = Edited(body, Find(body, e.section, e.key), e.section, e.key, e.value);
    }
    const int error = ReplaceFile(target, EncodeFileText(body, decoded.encoding), old);
    if (error != 0) ReportNotWritten(file, std::strerror(error));
    return error == 0 && storable.size() == entries.size();
}

bool ReplaceFileContent(const fs::path& file, std::string_view data) {
    // One look at a plain file; a link is followed and its target looked at.
    struct stat info {};
    const bool found = lstat(file.c_str(), &info) == 0;
    const fs::path target = found && S_ISLNK(info.st_mode) ? Target(file) : file;
    FileBytes old;
    if (target == file ? found : stat(target.c_str(), &info) == 0) {
        old.status = S_ISREG(info.st_mode) ? ReadStatus::kRead : ReadStatus::kRefused;
        old.mode = info.st_mode & 07777;
        old.owner = info.st_uid;
    } else if (errno == ENOENT) {
        old.status = ReadStatus::kMissing;
    }
    return MayReplace(old) && ReplaceFile(target, data, old) == 0;
}

namespace {

std::mutex& ListenersMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<NotWrittenListener*>& Listeners() {
    static std::vector<NotWrittenListener*> listeners;
    return listeners;
}

}  // namespace

NotWrittenListener::NotWrittenListener(std::function<void(const fs::path&)> show)
    : show_(std::move(show)) {
    const std::lock_guard<std::mutex> lock(ListenersMutex());
    Listeners().push_back(this);
}

NotWrittenListener::~NotWrittenListener() {
    const std::lock_guard<std::mutex> lock(ListenersMutex());
    std::erase(Listeners(), this);
}

void ReportNotWritten(const fs::path& file, std::string_view why) {
    std::fprintf(stderr, "%s: %s: not written%s%.*s\n", program_invocation_short_name, file.c_str(),
                 why.empty() ? "" : ": ", static_cast<int>(why.size()), why.data());
    std::function<void(const fs::path&)> show;
    {
        const std::lock_guard<std::mutex> lock(ListenersMutex());
        if (!Listeners().empty()) show = Listeners().back()->show_;
    }
    if (show) show(file);
}

void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with('.') || !name.ends_with(kTemporarySuffix)) continue;
        // .<file>.<pid>.<n>.tmp
        const std::string_view stem(name.data(), name.size() - std::strlen(kTemporarySuffix));
        const std::size_t counterDot = stem.rfind('.');
        if (counterDot == std::string_view::npos || counterDot == 0) continue;
        const std::size_t pidDot = stem.rfind('.', counterDot - 1);
        if (pidDot == std::string_view::npos || pidDot == 0) continue;
        const std::string_view pidText = stem.substr(pidDot + 1, counterDot - pidDot - 1);
        const std::string_view counterText = stem.substr(counterDot + 1);
        const auto allDigits = [](std::string_view t) {
            return !t.empty() && t.size() <= 10 &&
                   t.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (!allDigits(pidText) || !allDigits(counterText)) continue;
        const long pid = std::stol(std::string(pidText));
        std::error_code step;
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH &&
            entry.is_regular_file(step)) {
            fs::remove(entry.path(), step);
        }
    }
}

}  // namespace kalv
