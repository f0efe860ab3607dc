// --help and --version, answered before a program touches its folder or the display, so
// both work on a machine without X and leave no program folder behind.
#pragma once

#include <cstdio>
#include <cstring>

#include "basVersionInfo.h"

namespace kalv {

// True when an argument asks for help or the version: the answer is on standard output and
// the program ends with exit code 0.
inline bool AnswerInfoOption(int argc, char** argv, const char* program, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", program, ProgramVersion.c_str());
            return true;
        }
    }
    return false;
}

}  // namespace kalv
