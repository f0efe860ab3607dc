// The program folder and the key map are the program's own for its whole run; a test borrows
// them for its lifetime and gets them back as they were.
#pragma once

#include <filesystem>

#include "basKeyStateAPI.h"

namespace kalv::test {

class ProgramScope {
public:
    // The program folder is `folder` and the key map is empty until the scope ends.
    explicit ProgramScope(const std::filesystem::path& folder);
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

private:
    std::filesystem::path savedFolder_;
    KeyCodeMap savedKeys_;
};

}  // namespace kalv::test
