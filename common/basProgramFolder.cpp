/*
 * Decides and remembers the folder that holds the settings and data files, and resolves relative
 * names inside it without regard to letter case. SetUpProgramFolder picks the folder in this
 * order: KALVENDO_HOME, the executable's folder when it holds KALVENDO.ini, XDG_DATA_HOME, then
 * ~/.local/share. It copies the defaults from ../share/kalvendo into the chosen folder and only
 * then stores it. Until it is stored, ProgramFolder is the working directory at its first use.
 */
#include "basProgramFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "basIniFileAPI.h"

namespace kalv {

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
    // The working directory is taken once, at the first call.
    static fs::path folder = fs::current_path();
    return folder;
}

bool HasSettingsFile(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(ResolveBelow(folder, "KALVENDO.ini"), ec);
}

}  // namespace

const fs::path& ProgramFolder() { return Folder(); }

fs::path ExecutableFolder() {
    std::error_code ec;
    // This follows the Linux link /proc/self/exe, and falls back to the working directory when the
    // link cannot be read.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

void SetProgramFolder(const fs::path& folder) { Folder() = folder; }

fs::path ProgramPath(std::string_view relative) { return ResolveBelow(Folder(), relative); }

fs::path ResolveBelow(const fs::path& folder, std::string_view relative) {
    fs::path path = folder;
    std::size_t start = 0;
    // The <= lets the part after the last separator be handled, so "a/b" walks "a" and then "b".
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        start = end + 1;
        // "a//b" and "./a/b" both resolve to folder/a/b.
        if (part.empty() || part == ".") continue;
        std::error_code ec;
        fs::path next = path / std::string(part);
        struct stat info {};
        // A directory is scanned only when the exact name does not exist, and the first
        // case-insensitive match is taken, so "kalvendo.ini" finds "KALVENDO.ini". With no match,
        // the name stays as given, so a new file gets that spelling.
        if (::stat(next.c_str(), &info) != 0) {
            for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
                if (SameIgnoringCase(entry.path().filename().string(), part)) {
                    next = entry.path();
                    break;
                }
            }
        }
        path = std::move(next);
    }
    return path;
}

fs::path LocateProgramFolder(const fs::path& executableFolder) {
    // A non-empty KALVENDO_HOME wins without any check of its contents.
    if (const char* home = std::getenv("KALVENDO_HOME"); home != nullptr && *home != '\0') {
        return fs::path(home);
    }
    if (HasSettingsFile(executableFolder)) return executableFolder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return fs::path(data) / "kalvendo";
    }
    const char* home = std::getenv("HOME");
    // Without HOME, this gives "./.local/share/kalvendo".
    return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "kalvendo";
}

bool SeedProgramFolder(const fs::path& folder, const fs::path& defaults) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    // File by file, so one that cannot be copied does not keep the others out.
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(defaults, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // The walk's paths start with `defaults` as given: told apart by their text alone.
        const fs::path relative = it->path().lexically_relative(defaults);
        // A user's kalvendo.ini is the settings file, not a reason to add KALVENDO.ini beside it.
        const fs::path target = ResolveBelow(folder, relative.generic_string());
        std::error_code step;
        if (it->is_directory(step)) {
            fs::create_directories(target, step);
        } else if (!fs::exists(target, step)) {
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, step);
        }
        // A failed step makes the result false, but the walk goes on.
        ok = ok && !step;
    }
    return ok && !ec;
}

void SetUpProgramFolder() {
    const fs::path exeFolder = ExecutableFolder();
    const fs::path folder = LocateProgramFolder(exeFolder);
    // The seeding result is ignored, so the folder is used even when some copies failed.
    SeedProgramFolder(folder, exeFolder / ".." / "share" / "kalvendo");
    SetProgramFolder(folder);
}

}  // namespace kalv
