/*
 * Makes a fresh folder under the system temp folder, named by process id and a counter so that
 * folders of parallel test processes and of one process differ. The folder is removed with its
 * contents when the object is destroyed.
 */
#include "TempFolder.h"

#include <atomic>
#include <sstream>
#include <unistd.h>

namespace kalv::test {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kalvendo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears a leftover from an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    // Names with subfolders get those folders made first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace kalv::test
