/*
 * Counts how often one named file in a folder is opened, or has another file renamed onto it,
 * through a nonblocking inotify watch on the folder. Each query first drains the events the kernel
 * has queued.
 */
#include "FileEvents.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace kalv::test {

FileEvents::FileEvents(const std::filesystem::path& folder, std::string name)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_MOVED_TO);
}

FileEvents::~FileEvents() { close(fd_); }

int FileEvents::opens() {
    collect();
    return opens_;
}

int FileEvents::replaces() {
    collect();
    return replaces_;
}

void FileEvents::collect() {
    // Aligned for inotify_event so the casts below read whole events.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        // The descriptor is nonblocking, so an empty queue ends the drain instead of waiting.
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && name_ == event->name) {
                if ((event->mask & IN_OPEN) != 0) ++opens_;
                if ((event->mask & IN_MOVED_TO) != 0) ++replaces_;
            }
            // Each event is its fixed header plus len bytes of name, so the next event starts
            // there.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace kalv::test
