// What happens to one file of a folder while a test runs, as the kernel reports it (inotify).
#pragma once

#include <filesystem>
#include <string>

namespace kalv::test {

class FileEvents {
public:
    FileEvents(const std::filesystem::path& folder, std::string name);
    ~FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // Since the watch began: how often the file was opened, and how often another file was
    // renamed onto its name (a replace).
    int opens();
    int replaces();

private:
    void collect();

    int fd_;
    std::string name_;
    int opens_ = 0;
    int replaces_ = 0;
};

}  // namespace kalv::test
