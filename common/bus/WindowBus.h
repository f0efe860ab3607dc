// The window bus: the programs of one user find each other's windows by exact caption and post
// them messages. Each registered window is a datagram socket in a private folder; its file
// name is a hash of the caption and the caption itself travels in every message.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"

namespace kalv::bus {

// $KALVENDO_BUS_DIR when set, else $XDG_RUNTIME_DIR/kalvendo, else /tmp/kalvendo-<uid>.
std::filesystem::path DefaultBusFolder();

// Creates the folder with mode 0700 when it is missing. Returns why it must not be used (a
// symbolic link, not a folder, another user's, open to group or others, too long a path for a
// socket), or an empty string when it may.
std::string PrepareBusFolder(const std::filesystem::path& folder);

// The socket a caption is registered at: <folder>/<64-bit FNV-1a of the caption, 16 hex>.sock.
std::filesystem::path SocketPathFor(const std::filesystem::path& folder,
                                    const std::string& caption);

// One datagram, little-endian: magic "KVBS", version (u16), message (u16: 1 key down, 2 key up,
// 3 close, 4 left double click, 5 activate, 6 open with), wParam (i32), lParam (i32), caption
// length (u16), caption; for an open with, its text fills the rest of the datagram.
inline constexpr std::size_t kHeaderBytes = 18;
inline constexpr std::size_t kMaxCaptionBytes = 1024;
inline constexpr std::size_t kMaxTextBytes = 1024;
std::string EncodeDatagram(WindowMessage message, std::int32_t wParam, std::int32_t lParam,
                           const std::string& caption, const std::string& text = {});

// What an open with may carry: 1 to kMaxTextBytes bytes of UTF-8 without a NUL.
bool TextTravels(const std::string& text);

struct BusMessage {
    WindowMessage message;
    std::int32_t wParam;
    std::int32_t lParam;
    std::string text = {};  // only an open with has one
    bool operator==(const BusMessage&) const = default;
};

// A window on the bus under one caption; it leaves the bus when destroyed.
class WindowRegistration {
public:
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

    const std::string& caption() const { return caption_; }
    // Readable when messages are queued (for poll or an event loop's notifier).
    int fd() const { return fd_; }
    // The valid messages queued, in order of arrival; anything else is dropped.
    std::vector<BusMessage> ReadPending();

private:
    friend class WindowBus;
    WindowRegistration(std::filesystem::path folder, std::string caption, int fd, dev_t device,
                       ino_t inode);

    std::filesystem::path folder_;
    std::string caption_;
    int fd_;
    dev_t device_;
    ino_t inode_;
};

class WindowBus {
public:
    explicit WindowBus(std::filesystem::path folder = DefaultBusFolder());
    ~WindowBus();
    WindowBus(const WindowBus&) = delete;
    WindowBus& operator=(const WindowBus&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Why the bus is unusable (then nothing is found or registered), or empty.
    std::string problem() const { return PrepareBusFolder(folder_); }

    // Null when the caption is empty or too long, the bus is unusable or kept busy by another
    // program, a live window already holds the caption, or the socket cannot be made; then
    // `why`, when given, says which. A socket left by a program that died is replaced.
    std::unique_ptr<WindowRegistration> Register(const std::string& caption,
                                                 std::string* why = nullptr);
    // Empty when no live window holds the caption.
    WindowHandle FindWindowByCaption(const std::string& caption);
    // Queues one message without blocking; false when the window is gone (even if another window
    // took its caption since) or its queue is full.
    bool PostMessage(WindowHandle window, WindowMessage message, std::int32_t wParam,
                     std::int32_t lParam);
    // The same for an open with; false too when the text does not travel.
    bool PostOpenWith(WindowHandle window, const std::string& text);
    // Captions of the live windows, sorted.
    std::vector<std::string> LiveCaptions();

private:
    bool Send(WindowHandle window, WindowMessage message, std::int32_t wParam,
              std::int32_t lParam, const std::string& text);

    struct Found {
        std::filesystem::path socket;
        std::string caption;
        dev_t device;
        ino_t inode;
    };

    std::filesystem::path folder_;
    int sender_;
    std::vector<Found> found_;  // a handle is its index + 1
};

}  // namespace kalv::bus
