/*
 * Carries window messages between one user's processes as datagrams over Unix sockets in a private
 * bus folder. Each socket is named by a hash of its window's caption, and a sidecar file beside it
 * holds the caption itself. Register binds a socket whose WindowRegistration drains it with
 * ReadPending and, on destruction, removes its files only while they are still its own. Senders
 * resolve a caption with FindWindowByCaption into a numeric handle tied to the socket's device and
 * inode. PostMessage and PostOpenWith then encode a datagram, which Decode on the receiving side
 * checks field by field.
 */
#include "bus/WindowBus.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#include "TextCodec.h"

namespace kalv::bus {

namespace {

// Every datagram starts with these four bytes, and Decode drops anything else.
constexpr std::array<char, 4> kMagic{'K', 'V', 'B', 'S'};
constexpr std::uint16_t kVersion = 1;
constexpr const char* kRegisterLock = ".register.lock";
// How long Register and the registration destructor wait for another process's register lock
// before giving up.
constexpr auto kRegisterPatience = std::chrono::seconds(1);

// The wire numbers 1..6 must stay the exact inverse of MessageOf. Code 0 is never decoded, so an
// unlisted enum value cannot arrive.
std::uint16_t WireCode(WindowMessage message) {
    switch (message) {
        case WindowMessage::KeyDown:
            return 1;
        case WindowMessage::KeyUp:
            return 2;
        case WindowMessage::Close:
            return 3;
        case WindowMessage::LeftDoubleClick:
            return 4;
        case WindowMessage::Activate:
            return 5;
        case WindowMessage::OpenWith:
            return 6;
    }
    return 0;
}

std::optional<WindowMessage> MessageOf(std::uint16_t code) {
    switch (code) {
        case 1:
            return WindowMessage::KeyDown;
        case 2:
            return WindowMessage::KeyUp;
        case 3:
            return WindowMessage::Close;
        case 4:
            return WindowMessage::LeftDoubleClick;
        case 5:
            return WindowMessage::Activate;
        case 6:
            return WindowMessage::OpenWith;
        default:
            return std::nullopt;
    }
}

// Writes the lowest byte first: PutLE(out, 0x0102, 2) appends 0x02 and then 0x01.
void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller must have checked that `bytes` bytes are readable at `in`.
std::uint32_t GetLE(const unsigned char* in, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

// FNV-1a over the caption's bytes picks the socket's file name. Two captions can share a hash, so
// LiveCaptions compares the sidecar and Decode compares the caption carried in each datagram.
std::uint64_t Fnv1a64(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

bool CaptionFits(const std::string& caption) {
    return !caption.empty() && caption.size() <= kMaxCaptionBytes;
}

// The path plus its terminating NUL must fit in sun_path; a path that is too long yields nullopt,
// which callers treat as missing or refused.
std::optional<sockaddr_un> AddressOf(const std::filesystem::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = socket.native();
    if (text.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

enum class Presence { Missing, Stale, Alive };

// A datagram connect reaches only a socket some process still has bound.
Presence Probe(const std::filesystem::path& socket) {
    const auto address = AddressOf(socket);
    if (!address) return Presence::Missing;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Presence::Missing;
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
    const int error = errno;
    ::close(fd);
    if (rc == 0) return Presence::Alive;
    return error == ECONNREFUSED ? Presence::Stale : Presence::Missing;
}

// lstat does not follow links, so a symbolic link placed at the path never matches the recorded
// socket.
bool SameFile(const std::filesystem::path& path, dev_t device, ino_t inode) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

// For example, "0123456789abcdef.sock" becomes "0123456789abcdef.caption".
std::filesystem::path CaptionPathFor(const std::filesystem::path& socket) {
    std::filesystem::path sidecar = socket;
    sidecar.replace_extension(".caption");
    return sidecar;
}

// Serialises registering and unregistering between processes, so a stale socket is never
// removed after someone else has bound a fresh one in its place. A program that holds it for
// longer than kRegisterPatience (stopped, or hostile) does not stop this one: it gives up.
class RegisterGuard {
public:
    // O_NOFOLLOW refuses a symbolic link at the lock path. The non-blocking flock is retried every
    // 5 ms until kRegisterPatience runs out, and then fd_ becomes −1 so that held() reports
    // failure. Closing the descriptor in the destructor releases the lock.
    explicit RegisterGuard(const std::filesystem::path& folder)
        : fd_(::open((folder / kRegisterLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600)) {
        if (fd_ < 0) return;
        const auto giveUp = std::chrono::steady_clock::now() + kRegisterPatience;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            // An interrupted call is retried; any error other than the lock being busy gives up at
            // once.
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= giveUp) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~RegisterGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    RegisterGuard(const RegisterGuard&) = delete;
    RegisterGuard& operator=(const RegisterGuard&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// The caption is written under a ".tmp" name and then renamed, so a reader sees either the whole
// new caption or none. A short write counts as a failure, and the temporary file is removed.
bool WriteCaptionFile(const std::filesystem::path& sidecar, const std::string& caption) {
    std::filesystem::path temporary = sidecar;
    temporary += ".tmp";
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, caption.data(), caption.size()) == static_cast<ssize_t>(caption.size());
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), sidecar.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// The checks run in order: the size covers the header and the magic matches, then the version,
// then the message code. Next, the caption length fits in the datagram and the caption equals this
// registration's caption byte for byte. The remaining bytes are the text: OpenWith must carry text
// that passes TextTravels, and every other message must carry none. wParam and lParam are read
// from bytes 8 and 12 as signed values.
std::optional<BusMessage> Decode(const unsigned char* data, std::size_t size,
                                 const std::string& caption) {
    if (size < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), data)) return std::nullopt;
    if (GetLE(data + 4, 2) != kVersion) return std::nullopt;
    const auto message = MessageOf(static_cast<std::uint16_t>(GetLE(data + 6, 2)));
    if (!message) return std::nullopt;
    // The subtraction cannot wrap, because size was checked to be at least kHeaderBytes.
    const std::size_t length = GetLE(data + 16, 2);
    if (length > size - kHeaderBytes || length != caption.size() ||
        std::memcmp(data + kHeaderBytes, caption.data(), length) != 0) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(data) + kHeaderBytes + length,
                     size - kHeaderBytes - length);
    if (*message == WindowMessage::OpenWith ? !TextTravels(text) : !text.empty()) {
        return std::nullopt;
    }
    return BusMessage{*message, static_cast<std::int32_t>(GetLE(data + 8, 4)),
                      static_cast<std::int32_t>(GetLE(data + 12, 4)), std::move(text)};
}

}  // namespace

// KALVENDO_BUS_DIR is used when it is non-empty, and XDG_RUNTIME_DIR only when it is an absolute
// path. Otherwise uid 1000, for example, gives "/tmp/kalvendo-1000".
std::filesystem::path DefaultBusFolder() {
    if (const char* dir = std::getenv("KALVENDO_BUS_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime == '/') {
        return std::filesystem::path(runtime) / "kalvendo";
    }
    return "/tmp/kalvendo-" + std::to_string(::getuid());
}

// Returns "" when the folder can be used, and a reason otherwise. Socket names always have the
// same length, so the caption "x" checks the path length for every caption. An existing folder
// must be a real directory owned by this user, with no group or other permission bits.
std::string PrepareBusFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return "no bus folder";
    if (!AddressOf(SocketPathFor(folder, "x"))) return folder.string() + ": too long a path";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return folder.string() + ": " + std::strerror(errno);
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return folder.string() + ": " + std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return folder.string() + ": a symbolic link";
    if (!S_ISDIR(st.st_mode)) return folder.string() + ": not a folder";
    if (st.st_uid != ::getuid()) return folder.string() + ": belongs to another user";
    if ((st.st_mode & 077) != 0) return folder.string() + ": open to other users";
    return {};
}

std::filesystem::path SocketPathFor(const std::filesystem::path& folder,
                                    const std::string& caption) {
    // Sixteen hex digits plus ".sock" make 21 characters, which fits in the 32-byte buffer and
    // gives every socket name the same length.
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.sock",
                  static_cast<unsigned long long>(Fnv1a64(caption)));
    return folder / name;
}

// EncodeDatagram writes an 18-byte header: magic (4 bytes), version (2), message (2), wParam (4),
// lParam (4) and caption length (2), all little-endian. The caption and then the text follow. The
// caption length is not checked here; Send passes only captions that passed CaptionFits.
std::string EncodeDatagram(WindowMessage message, std::int32_t wParam, std::int32_t lParam,
                           const std::string& caption, const std::string& text) {
    std::string out(kMagic.begin(), kMagic.end());
    PutLE(out, kVersion, 2);
    PutLE(out, WireCode(message), 2);
    PutLE(out, static_cast<std::uint32_t>(wParam), 4);
    PutLE(out, static_cast<std::uint32_t>(lParam), 4);
    PutLE(out, static_cast<std::uint32_t>(caption.size()), 2);
    return out + caption + text;
}

// The text must be non-empty, at most kMaxTextBytes long, free of NUL characters and valid UTF-8.
bool TextTravels(const std::string& text) {
    return !text.empty() && text.size() <= kMaxTextBytes && text.find('\0') == std::string::npos &&
           IsValidUtf8(text);
}

// ---- WindowRegistration

WindowRegistration::WindowRegistration(std::filesystem::path folder, std::string caption, int fd,
                                       dev_t device, ino_t inode)
    : folder_(std::move(folder)),
      caption_(std::move(caption)),
      fd_(fd),
      device_(device),
      inode_(inode) {}

WindowRegistration::~WindowRegistration() {
    {
        // The lock keeps this unlink from interleaving with a Register that is probing or
        // replacing the same path. The socket descriptor is closed only after the files are gone.
        RegisterGuard guard(folder_);
        const std::filesystem::path socket = SocketPathFor(folder_, caption_);
        // Only our own files: the path may have been taken over since.
        if (SameFile(socket, device_, inode_)) {
            ::unlink(socket.c_str());
            ::unlink(CaptionPathFor(socket).c_str());
        }
    }
    ::close(fd_);
}

// Reads without blocking until recvmsg fails, which happens once the queue is empty. EINTR is
// retried. A datagram is kept only when it carries credentials of this uid, was not truncated and
// passes Decode.
std::vector<BusMessage> WindowRegistration::ReadPending() {
    std::vector<BusMessage> messages;
    // One byte more than the largest datagram, so an oversized one shows as truncated.
    std::array<unsigned char, kHeaderBytes + kMaxCaptionBytes + kMaxTextBytes + 1> buffer{};
    // The control buffer holds one set of credentials and up to 16 passed descriptors.
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(16 * sizeof(int))>
        control{};
    const uid_t me = ::getuid();
    for (;;) {
        iovec io{buffer.data(), buffer.size()};
        msghdr header{};
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        header.msg_control = control.data();
        header.msg_controllen = control.size();
        // MSG_CMSG_CLOEXEC keeps any received descriptors from passing into a child started before
        // they are closed below.
        const ssize_t size = ::recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (size < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // sameUser starts false, so a datagram without credentials is dropped.
        bool sameUser = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level != SOL_SOCKET) continue;
            if (c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(c), sizeof(credentials));
                sameUser = credentials.uid == me;
            } else if (c->cmsg_type == SCM_RIGHTS) {
                // Descriptors nobody asked for would otherwise stay open in this process.
                const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (std::size_t i = 0; i < count; ++i) {
                    int received = -1;
                    std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
                    ::close(received);
                }
            }
        }
        if (!sameUser || (header.msg_flags & MSG_TRUNC) != 0) continue;
        if (auto message = Decode(buffer.data(), static_cast<std::size_t>(size), caption_)) {
            messages.push_back(*message);
        }
    }
    return messages;
}

// ---- WindowBus

WindowBus::WindowBus(std::filesystem::path folder)
    : folder_(std::move(folder)), sender_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}

// sender_ can be −1 if the socket could not be created; Send then always fails.
WindowBus::~WindowBus() {
    if (sender_ >= 0) ::close(sender_);
}

// The steps run in order: check the caption, check the folder, take the lock, probe, write the
// sidecar, bind, then lstat to record the socket's identity. On any refusal it returns null and
// stores the reason in *why when why is given.
std::unique_ptr<WindowRegistration> WindowBus::Register(const std::string& caption,
                                                        std::string* why) {
    const auto refuse = [why](std::string reason) {
        if (why != nullptr) *why = std::move(reason);
        return nullptr;
    };
    if (!CaptionFits(caption)) return refuse("no caption, or too long a one");
    if (std::string problem = PrepareBusFolder(folder_); !problem.empty()) return refuse(problem);
    RegisterGuard guard(folder_);
    if (!guard.held()) return refuse((folder_ / kRegisterLock).string() + ": held too long");
    const std::filesystem::path socket = SocketPathFor(folder_, caption);
    // The probe and any unlink of a leftover socket happen under the lock, so no other Register
    // can bind this path in between.
    switch (Probe(socket)) {
        case Presence::Alive:
            return refuse("another window holds the caption");
        case Presence::Stale:
            ::unlink(socket.c_str());
            break;
        case Presence::Missing:
            break;
    }
    const std::filesystem::path sidecar = CaptionPathFor(socket);
    // The sidecar is written before bind, so LiveCaptions can read the caption as soon as the
    // socket answers.
    if (!WriteCaptionFile(sidecar, caption)) {
        return refuse(sidecar.string() + ": " + std::strerror(errno));
    }
    // The address fits, because PrepareBusFolder already checked a socket path of the same length.
    const auto address = AddressOf(socket);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    struct stat st {};
    // SO_PASSCRED is set before bind so that every datagram carries the credentials ReadPending
    // requires. The recorded device and inode later let Send and the destructor recognise this
    // exact file.
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
        ::lstat(socket.c_str(), &st) != 0) {
        // errno is saved before close and unlink can change it.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(sidecar.c_str());
        return refuse(socket.string() + ": " + std::strerror(error));
    }
    return std::unique_ptr<WindowRegistration>(
        new WindowRegistration(folder_, caption, fd, st.st_dev, st.st_ino));
}

// Returns an empty handle when the caption is not alive. Otherwise the handle is the table index
// plus one. For example, the first window found gets 1; if its caption is later bound again with a
// new inode, a new entry gets 2, and handle 1 then fails SameFile in Send.
WindowHandle WindowBus::FindWindowByCaption(const std::string& caption) {
    if (!CaptionFits(caption) || !PrepareBusFolder(folder_).empty()) return {};
    const std::filesystem::path socket = SocketPathFor(folder_, caption);
    if (Probe(socket) != Presence::Alive) return {};
    struct stat st {};
    if (::lstat(socket.c_str(), &st) != 0) return {};
    // The same window found again keeps its handle, so the table grows only with new windows.
    for (std::size_t i = 0; i < found_.size(); ++i) {
        const Found& f = found_[i];
        if (f.caption == caption && f.device == st.st_dev && f.inode == st.st_ino) {
            return WindowHandle{i + 1};
        }
    }
    found_.push_back(Found{socket, caption, st.st_dev, st.st_ino});
    return WindowHandle{found_.size()};
}

bool WindowBus::PostMessage(WindowHandle window, WindowMessage message, std::int32_t wParam,
                            std::int32_t lParam) {
    // OpenWith needs text, so it can be sent only through PostOpenWith.
    return message != WindowMessage::OpenWith && Send(window, message, wParam, lParam, {});
}

bool WindowBus::PostOpenWith(WindowHandle window, const std::string& text) {
    return TextTravels(text) && Send(window, WindowMessage::OpenWith, 0, 0, text);
}

bool WindowBus::Send(WindowHandle window, WindowMessage message, std::int32_t wParam,
                     std::int32_t lParam, const std::string& text) {
    // Fails for an empty handle, a handle beyond the table, or a missing sender socket.
    if (!window || window.id > found_.size() || sender_ < 0) return false;
    const Found& target = found_[window.id - 1];
    // The path must still be the file that was found; a window that registered again needs a fresh
    // lookup.
    if (!SameFile(target.socket, target.device, target.inode)) return false;
    const auto address = AddressOf(target.socket);
    const std::string datagram = EncodeDatagram(message, wParam, lParam, target.caption, text);
    // MSG_DONTWAIT makes a full receiver queue fail instead of blocking, and MSG_NOSIGNAL
    // suppresses SIGPIPE. The result is true only when the whole datagram was sent; the receiver
    // does not acknowledge it.
    return ::sendto(sender_, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&*address),
                    sizeof(*address)) == static_cast<ssize_t>(datagram.size());
}

// Errors from the directory iterator land in ec, and the loop then lists nothing.
std::vector<std::string> WindowBus::LiveCaptions() {
    std::vector<std::string> captions;
    if (!PrepareBusFolder(folder_).empty()) return captions;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::filesystem::path& socket = entry.path();
        if (socket.extension() != ".sock" || Probe(socket) != Presence::Alive) continue;
        std::ifstream in(CaptionPathFor(socket), std::ios::binary);
        // Reading one byte more than the limit means an oversized sidecar yields a caption that
        // fails CaptionFits. The hash comparison that follows rejects a sidecar that belongs to a
        // different caption. The result is sorted.
        std::string caption(kMaxCaptionBytes + 1, '\0');
        in.read(caption.data(), static_cast<std::streamsize>(caption.size()));
        caption.resize(static_cast<std::size_t>(in.gcount()));
        // A half-written or foreign file names no window.
        if (CaptionFits(caption) && SocketPathFor(folder_, caption) == socket) {
            captions.push_back(caption);
        }
    }
    std::sort(captions.begin(), captions.end());
    return captions;
}

}  // namespace kalv::bus
