/*
 * Saves the program folder and key map, points the program at the test's folder with an empty key
 * map, and restores both when the scope ends.
 */
#include "ProgramScope.h"

#include "basProgramFolder.h"

namespace kalv::test {

ProgramScope::ProgramScope(const std::filesystem::path& folder)
    : savedFolder_(ProgramFolder()), savedKeys_(Keys()) {
    SetProgramFolder(folder);
    Keys() = KeyCodeMap{};
}

ProgramScope::~ProgramScope() {
    SetProgramFolder(savedFolder_);
    Keys() = savedKeys_;
}

}  // namespace kalv::test
