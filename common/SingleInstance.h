// Keeps a program to one running copy per program folder, whatever state the window bus is in:
// two copies on one folder would overwrite each other's settings and records.
#pragma once

#include <filesystem>
#include <string>

namespace kalv {

// An flock on <folder>/.<programName>.lock, held while this object lives (the system drops it
// when the process ends, however it ends). Child processes do not inherit it. The holder writes
// its process id into the file, so that a second start can say which copy runs.
class SingleInstanceLock {
public:
    SingleInstanceLock(const std::string& programName, const std::filesystem::path& folder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    bool taken() const { return fd_ >= 0; }
    // Another copy holds it.
    bool heldElsewhere() const { return heldElsewhere_; }
    // The process id the other copy wrote, 0 when the file does not tell.
    long holderPid() const { return holderPid_; }
    // Why it could be neither taken nor found held, or empty.
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    long holderPid_ = 0;
    std::string problem_;
};

}  // namespace kalv
