// Profile files (INI) read and written line by line, as the programs always relied on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalv {

// Larger files are not read (nor written over): settings files are a few kilobytes.
inline constexpr std::size_t kMaxProfileFileBytes = 4 * 1024 * 1024;

// The value of `key` in the first section named `section` (both in any letter case), or
// `fallback` when the file, section or key is missing. A file that is not a regular file, or
// is larger than kMaxProfileFileBytes, reads as missing, said once on stderr. The first
// matching key wins; blanks around the value and one pair of enclosing double quotes are
// dropped. A file is parsed once per change: a change by anyone, between any two reads, is seen.
std::string GetProfileString(const std::filesystem::path& file, std::string_view section,
                             std::string_view key, std::string_view fallback);

// Several keys of one section, each read as GetProfileString reads it, from one look at the file.
std::vector<std::string> GetProfileStrings(const std::filesystem::path& file,
                                           std::string_view section,
                                           std::span<const std::string_view> keys,
                                           std::string_view fallback);

// The same, but nothing when the file cannot be read at all (missing, or no readable file).
std::optional<std::vector<std::string>> ReadableProfileStrings(
    const std::filesystem::path& file, std::string_view section,
    std::span<const std::string_view> keys, std::string_view fallback);

// Stores `key=value` in the first section named `section`: replaces the key's line, or adds
// the key to the section, or adds the section at the end; creates the file when missing. Every
// other line keeps its bytes, but for CP932 lines, which come back as UTF-8; a line that is
// neither keeps its bytes too. The file is replaced whole or not at all. False when nothing was
// written (folder missing or read-only, a disk full, UTF-16 that does not decode, or a name or
// value holding a line break or bytes that are not UTF-8); a file that could not be written is
// reported by ReportNotWritten.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

// Stores every entry, in order, as WriteProfileString would, with one replace of the file.
// Entries that cannot be stored are left out; false when any was, or nothing was written.
bool WriteProfileStrings(const std::filesystem::path& file, std::span<const ProfileEntry> entries);

// The file's whole content replaced in one rename, as the profile writers do: afterwards the
// file is the old one or the whole new one. False when nothing was written.
bool ReplaceFileContent(const std::filesystem::path& file, std::string_view data);

// Says on stderr that the file was not written, and why when `why` is not empty, and shows it
// through the latest live NotWrittenListener.
void ReportNotWritten(const std::filesystem::path& file, std::string_view why = {});

// While it lives, a program's window shows each failed write where its user looks. The latest
// one created listens.
class NotWrittenListener {
  public:
    explicit NotWrittenListener(std::function<void(const std::filesystem::path&)> show);
    ~NotWrittenListener();
    NotWrittenListener(const NotWrittenListener&) = delete;
    NotWrittenListener& operator=(const NotWrittenListener&) = delete;

  private:
    friend void ReportNotWritten(const std::filesystem::path&, std::string_view);
    std::function<void(const std::filesystem::path&)> show_;
};

// Removes the temporary files that writers killed halfway left in the folder; those of live
// processes stay.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace kalv
