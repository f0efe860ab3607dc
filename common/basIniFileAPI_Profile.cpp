#include "ProfileFile.h"
#include "basIniFileAPI.h"
#include "basProgramFolder.h"

namespace kalv {

namespace {

constexpr std::string_view kNotFound = "not found";
constexpr std::size_t kMaxValueBytes = 254;

constexpr std::string_view kSettingsFile = "KALVENDO.ini";

std::filesystem::path ProfilePath(std::string_view file) {
    return ProgramPath(file.empty() ? kSettingsFile : file);
}

// At most `limit` bytes, ending before a UTF-8 sequence the limit would split.
std::string_view CutWhole(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

// A value as the programs see it: up to a NUL, at most kMaxValueBytes, without double quotes
// or the blanks around it; "not found" reads as empty.
void Clean(std::string& value) {
    const std::string_view whole(value);
    value.resize(CutWhole(whole.substr(0, whole.find('\0')), kMaxValueBytes).size());
    std::erase(value, '"');
    const std::string_view trimmed = TrimSpaces(value);
    if (trimmed.empty() || trimmed == kNotFound) {
        value.clear();
        return;
    }
    const std::size_t start = static_cast<std::size_t>(trimmed.data() - value.data());
    value.resize(start + trimmed.size());
    value.erase(0, start);
}

}  // namespace

std::string ReadProfileValue(std::string_view section, std::string_view key,
                             std::string_view file) {
    const std::string_view keys[] = {key};
    return std::move(ReadProfileValues(section, keys, file).front());
}

std::vector<std::string> ReadProfileValues(std::string_view section,
                                           std::span<const std::string_view> keys,
                                           std::string_view file) {
    // Under the name the programs give it, one look at the file both finds it and tells whether
    // it changed; only a file missing under that name is searched for in another letter case.
    const std::string_view name = file.empty() ? kSettingsFile : file;
    std::optional<std::vector<std::string>> values;
    if (name.find_first_of("\\/") == std::string_view::npos) {
        values = ReadableProfileStrings(ProgramFolder() / name, section, keys, kNotFound);
    }
    if (!values) values = GetProfileStrings(ProfilePath(file), section, keys, kNotFound);
    for (std::string& value : *values) Clean(value);
    return std::move(*values);
}

void WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                       std::string_view file) {
    WriteProfileString(ProfilePath(file), section, key, " " + std::string(value));
}

void WriteProfileValues(const std::vector<ProfileValue>& values, std::string_view file) {
    WriteProfileValuesIn(ProfilePath(file), values);
}

bool WriteProfileValuesIn(const std::filesystem::path& path,
                          const std::vector<ProfileValue>& values) {
    std::vector<std::string> blanked;
    blanked.reserve(values.size());
    std::vector<ProfileEntry> entries;
    for (const ProfileValue& v : values) {
        blanked.push_back(" " + v.value);
        entries.push_back({v.section, v.key, blanked.back()});
    }
    return WriteProfileStrings(path, entries);
}

}  // namespace kalv
