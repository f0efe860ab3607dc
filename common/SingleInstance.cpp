/*
 * Keeps one process per folder by taking an exclusive, non-blocking flock on a hidden lock file
 * there. The constructor checks the name, opens or creates the file (read-only when the folder
 * cannot be written), makes sure it is a regular file and tries the lock. On success it keeps the
 * descriptor and writes its own process id. When another process holds the lock, it reads that
 * holder's id instead. Closing the descriptor in the destructor releases the lock.
 */
#include "SingleInstance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kalv {

namespace {

// The digits of the file's one line; 0 for anything else, or for a process gone (an old line
// that a copy on a read-only folder could not replace).
long ReadPid(int fd) {
    char text[24] = {};
    // Reads at most 23 bytes from offset 0, so the zeroed last byte keeps the text terminated for
    // strtol.
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (pid <= 0 || end == text || (*end != '\n' && *end != '\0')) return 0;
    // Signal 0 only tests whether the process exists; EPERM means it exists but belongs to another
    // user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM ? pid : 0;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& programName,
                                       const std::filesystem::path& folder) {
    // Only letters, digits, '_' and '-' are allowed, so a name like "a/b" or ".." cannot move the
    // lock file out of the folder.
    const bool plainName =
        !programName.empty() && std::all_of(programName.begin(), programName.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-';
        });
    if (!plainName) {
        problem_ = "no plain program name";
        return;
    }
    const std::filesystem::path file = folder / ("." + programName + ".lock");
    // O_NOFOLLOW refuses a symlink, and O_NONBLOCK keeps open from waiting on a FIFO; the fstat
    // check below then rejects anything that is not a regular file.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    const bool writable = fd >= 0;
    // On a read-only program folder an existing lock file still serves.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        problem_ = file.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = file.string() + ": not a regular file";
        ::close(fd);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK is the only error that means another process holds the lock; any other error
        // becomes problem_.
        heldElsewhere_ = errno == EWOULDBLOCK;
        if (!heldElsewhere_) problem_ = file.string() + ": " + std::strerror(errno);
        if (heldElsewhere_) holderPid_ = ReadPid(fd);
        ::close(fd);
        return;
    }
    fd_ = fd;
    // Truncating first means that replacing "12345\n" with "678\n" cannot leave "5\n" behind.
    if (writable && ::ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        static_cast<void>(::pwrite(fd, pid.data(), pid.size(), 0));
    }
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace kalv
