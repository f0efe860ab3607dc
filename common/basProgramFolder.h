// The program folder: where the settings files, the result log, the reports and the media live.
#pragma once

#include <filesystem>
#include <string_view>

namespace kalv {

// The folder in use; set once at start-up (tests set their own).
const std::filesystem::path& ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);

// A file below the program folder named as the settings files name it: `\` or `/` between
// the parts, any letter case. Each part that exists in another case is found; parts that do not
// exist keep the spelling given, so the path can be created.
std::filesystem::path ProgramPath(std::string_view relative);

// The same lookup below any folder.
std::filesystem::path ResolveBelow(const std::filesystem::path& folder, std::string_view relative);

// The folder of the running program (the current folder when it cannot be told).
std::filesystem::path ExecutableFolder();

// Where the program folder is: $KALVENDO_HOME when set; else the executable's folder when it
// holds KALVENDO.ini (a portable install); else $XDG_DATA_HOME/kalvendo
// (~/.local/share/kalvendo).
std::filesystem::path LocateProgramFolder(const std::filesystem::path& executableFolder);

// Brings the bundled defaults into the program folder: every default file the folder lacks is
// copied (so files added by an update arrive too); nothing that exists, in any letter case, is
// ever overwritten or doubled.
// Returns false when something could not be copied.
bool SeedProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& defaults);

// A program's start: locates the program folder, seeds it from the defaults bundled beside the
// programs (bin/../share/kalvendo, as an installed tree has them) and makes it the folder in use.
void SetUpProgramFolder();

}  // namespace kalv
