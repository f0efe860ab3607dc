/*
 * Tests for WindowBus, where each registered caption owns a Unix datagram socket in a private bus
 * folder, other programs find it by exact caption and post messages to it, and the owner drains
 * them with ReadPending. Most tests set up one fixture bus, register windows, post through the bus
 * or through a second WindowBus on the same folder, then compare what the window read. SendRaw
 * goes around the bus's own encoding and checks, so the receiver's filtering of damaged,
 * misaddressed or foreign datagrams is tested on its own. The last tests pin down how socket names
 * and the default folder are derived, which every program on the bus must agree on.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "bus/WindowBus.h"

namespace kalv::bus {

// gtest finds this overload by argument-dependent lookup in kalv::bus, so failed comparisons of
// BusMessage vectors print fields rather than raw bytes; the enum is cast to int so it prints as a
// number.
void PrintTo(const BusMessage& m, std::ostream* os) {
    *os << "{" << static_cast<int>(m.message) << ", " << m.wParam << ", " << m.lParam << ", \""
        << m.text << "\"}";
}

namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr auto KeyDown = WindowMessage::KeyDown;
constexpr auto KeyUp = WindowMessage::KeyUp;
constexpr auto Close = WindowMessage::Close;
constexpr auto DblClick = WindowMessage::LeftDoubleClick;
constexpr auto OpenWith = WindowMessage::OpenWith;

sockaddr_un AddressOf(const fs::path& socket) {
    // Value-initialising the address and copying at most one byte less than sun_path keeps the
    // path NUL-terminated; a longer path is cut short rather than overflowing.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

// Sends bytes as one datagram, optionally with credentials of the sender's choosing (only root
// may claim another user) and a descriptor riding along.
bool SendRaw(const fs::path& socket, const std::string& bytes, std::optional<ucred> claimed = {},
             int passedFd = -1) {
    // A fresh unbound socket is used for each call and closed afterwards; the target is named per
    // message through msg_name, so no connect is needed.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = AddressOf(socket);
    iovec io{const_cast<char*>(bytes.data()), bytes.size()};
    msghdr header{};
    header.msg_name = &address;
    header.msg_namelen = sizeof(address);
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    // Room for both control messages at once; alignas lets CMSG_FIRSTHDR treat the buffer as
    // cmsghdr.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(sizeof(int))] = {};
    std::size_t used = 0;
    if (claimed || passedFd >= 0) {
        header.msg_control = control;
        // Set to the full buffer first so CMSG_FIRSTHDR and CMSG_NXTHDR see space for both slots.
        header.msg_controllen = sizeof(control);
        cmsghdr* c = CMSG_FIRSTHDR(&header);
        if (claimed) {
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_CREDENTIALS;
            c->cmsg_len = CMSG_LEN(sizeof(ucred));
            std::memcpy(CMSG_DATA(c), &*claimed, sizeof(ucred));
            used += CMSG_SPACE(sizeof(ucred));
            // Moves to the second slot, so a passed descriptor follows the credentials.
            c = CMSG_NXTHDR(&header, c);
        }
        if (passedFd >= 0) {
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(c), &passedFd, sizeof(int));
            used += CMSG_SPACE(sizeof(int));
        }
        // Cut back to the slots actually filled: with only a descriptor, used is
        // CMSG_SPACE(sizeof(int)), so no empty slot is sent.
        header.msg_controllen = used;
    }
    // Only a send of the whole datagram counts as success.
    const bool sent = ::sendmsg(fd, &header, 0) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return sent;
}

// The directory iterator holds a descriptor of its own while counting, but it does so in every
// call, so a before and after count can be compared.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Names starting with a dot are skipped, so the bus's hidden lock file does not count as a
// window's file.
std::vector<std::string> BusFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() != '.') names.push_back(name);
    }
    return names;
}

// Members are initialised in declaration order: temp first, then folder inside it, then the bus on
// that folder, so each test gets a fresh bus.
class WindowBusTest : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path folder = temp.path() / "bus";
    WindowBus bus{folder};
};

TEST_F(WindowBusTest, AWindowIsFoundByItsExactCaptionAndGetsMessagesInOrderOfArrival) {
    auto window = bus.Register("Kalvendo 1");
    ASSERT_TRUE(window);
    // Registering creates the folder with mode 0700.
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << "created private";
    // Matching is exact: a prefix, a case change, a trailing space and the empty caption all miss.
    for (const char* other : {"Kalvendo", "kalvendo 1", "Kalvendo 1 ", ""}) {
        EXPECT_FALSE(bus.FindWindowByCaption(other)) << '"' << other << '"';
    }
    const WindowHandle mine = bus.FindWindowByCaption("Kalvendo 1");
    ASSERT_TRUE(mine);
    EXPECT_EQ(bus.FindWindowByCaption("Kalvendo 1"), mine) << "the same window keeps its handle";

    // A second program posts in between: the window sees one stream, as it arrived.
    WindowBus otherProgram{folder};
    const WindowHandle theirs = otherProgram.FindWindowByCaption("Kalvendo 1");
    ASSERT_TRUE(theirs);
    // Edge values (wParam -1, lParam at both int32 limits, a Close with a nonzero wParam) must
    // arrive unchanged.
    const std::vector<BusMessage> sent = {{KeyDown, 54, 0},
                                          {KeyUp, 54, 0},
                                          {DblClick, 0, 0},
                                          {KeyDown, -1, INT32_MAX},
                                          {Close, 65535, INT32_MIN}};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Even indices go out through this bus and odd ones through the other program, so the
        // order check covers two senders.
        WindowBus& sender = i % 2 == 0 ? bus : otherProgram;
        const WindowHandle handle = i % 2 == 0 ? mine : theirs;
        EXPECT_TRUE(sender.PostMessage(handle, sent[i].message, sent[i].wParam, sent[i].lParam));
    }
    EXPECT_EQ(window->ReadPending(), sent);
    // ReadPending drains the queue: a second call finds nothing.
    EXPECT_TRUE(window->ReadPending().empty());
}

TEST_F(WindowBusTest, AWindowThatLeftIsGoneForItsOldHandleEvenWhenItsCaptionComesBack) {
    auto window = bus.Register("Pad");
    const WindowHandle old = bus.FindWindowByCaption("Pad");
    ASSERT_TRUE(old);
    // Dropping the registration unregisters the window and deletes its socket and caption files.
    window.reset();
    EXPECT_FALSE(bus.PostMessage(old, KeyDown, 1, 0));
    EXPECT_FALSE(bus.FindWindowByCaption("Pad"));
    EXPECT_TRUE(BusFiles(folder).empty()) << "socket and caption file are removed";

    // The caption changed: only the new one is found.
    auto renamed = bus.Register("Pad 2");
    ASSERT_TRUE(renamed);
    EXPECT_FALSE(bus.FindWindowByCaption("Pad"));
    EXPECT_EQ(bus.LiveCaptions(), std::vector<std::string>{"Pad 2"});

    // Another window under the old caption is not the window the old handle named.
    auto again = bus.Register("Pad");
    ASSERT_TRUE(again);
    // The same caption registered again is a new window, so the old handle must not reach it.
    EXPECT_FALSE(bus.PostMessage(old, KeyDown, 2, 0));
    const WindowHandle fresh = bus.FindWindowByCaption("Pad");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(bus.PostMessage(fresh, KeyDown, 3, 0));
    EXPECT_EQ(again->ReadPending(), (std::vector<BusMessage>{{KeyDown, 3, 0}}));

    // The default handle and an arbitrary one that was never issued are both refused.
    for (WindowHandle invalid : {WindowHandle{}, WindowHandle{999}}) {
        EXPECT_FALSE(bus.PostMessage(invalid, KeyDown, 1, 0));
    }
}

TEST_F(WindowBusTest, TwoWindowsGetOnlyTheirOwnMessagesAndAreListed) {
    auto main = bus.Register("Kalvendo Velmar ver0.081");
    auto port = bus.Register("Kalvendo Velmar ver0.081 USBIO");
    ASSERT_TRUE(main && port);
    EXPECT_TRUE(
        bus.PostMessage(bus.FindWindowByCaption("Kalvendo Velmar ver0.081 USBIO"), KeyDown, 54, 0));
    EXPECT_TRUE(
        bus.PostMessage(bus.FindWindowByCaption("Kalvendo Velmar ver0.081"), KeyDown, 13, 0));
    EXPECT_EQ(port->ReadPending(), (std::vector<BusMessage>{{KeyDown, 54, 0}}));
    EXPECT_EQ(main->ReadPending(), (std::vector<BusMessage>{{KeyDown, 13, 0}}));
    EXPECT_EQ(bus.LiveCaptions(), (std::vector<std::string>{"Kalvendo Velmar ver0.081",
                                                            "Kalvendo Velmar ver0.081 USBIO"}));
}

// Recreates a crash leftover by hand: a socket file bound and then closed has no receiver, and a
// matching caption file sits beside it.
TEST_F(WindowBusTest, ASocketLeftByADeadProgramIsNotFoundAndIsReplaced) {
    ASSERT_EQ(bus.problem(), "");
    // What a program that died leaves behind: its socket file and caption file, unbound.
    const fs::path socket = SocketPathFor(folder, "Driver");
    const int dead = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    const sockaddr_un address = AddressOf(socket);
    ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(dead);
    // The caption file is the socket path with its extension changed to .caption.
    temp.write("bus/" + fs::path(socket).replace_extension(".caption").filename().string(),
               "Driver");

    EXPECT_FALSE(bus.FindWindowByCaption("Driver"));
    EXPECT_TRUE(bus.LiveCaptions().empty());
    // Registration takes over the stale path instead of refusing the caption as taken.
    auto window = bus.Register("Driver");
    ASSERT_TRUE(window);
    EXPECT_TRUE(bus.PostMessage(bus.FindWindowByCaption("Driver"), KeyDown, 48, 0));
    EXPECT_EQ(window->ReadPending(), (std::vector<BusMessage>{{KeyDown, 48, 0}}));
    EXPECT_EQ(bus.LiveCaptions(), std::vector<std::string>{"Driver"});

    // A caption file that does not name its socket's caption lists nothing.
    temp.write("bus/" + fs::path(socket).replace_extension(".caption").filename().string(),
               "Somebody else");
    EXPECT_TRUE(bus.LiveCaptions().empty());
}

TEST_F(WindowBusTest, TheFirstLiveWindowKeepsItsCaption) {
    auto first = bus.Register("Main");
    ASSERT_TRUE(first);
    WindowBus otherProgram{folder};
    // A live caption is refused both to another program and to the program that already holds it.
    EXPECT_FALSE(otherProgram.Register("Main"));
    EXPECT_FALSE(bus.Register("Main"));
    // The program that was refused can still post to the holder.
    EXPECT_TRUE(otherProgram.PostMessage(otherProgram.FindWindowByCaption("Main"), KeyUp, 9, 0));
    EXPECT_EQ(first->ReadPending(), (std::vector<BusMessage>{{KeyUp, 9, 0}}));
    EXPECT_EQ(bus.LiveCaptions(), std::vector<std::string>{"Main"});

    first.reset();
    auto second = otherProgram.Register("Main");
    EXPECT_TRUE(second);
    // One byte over kMaxCaptionBytes is refused.
    EXPECT_FALSE(bus.Register(std::string(kMaxCaptionBytes + 1, 'x'))) << "too long a caption";

    // Someone removed the socket from under its window; the window that took the caption
    // since keeps its files when the first one goes.
    fs::remove(SocketPathFor(folder, "Main"));
    auto third = bus.Register("Main");
    ASSERT_TRUE(third);
    second.reset();
    EXPECT_EQ(bus.LiveCaptions(), std::vector<std::string>{"Main"});
}

TEST_F(WindowBusTest, ARefusedFolderFindsRegistersListsAndLocksNothing) {
    struct Case {
        const char* name;
        bool needsRoot;
        // Spoils a working bus folder; returns the path the refused bus is given.
        std::function<fs::path(const fs::path&)> spoil;
    };
    const std::vector<Case> cases = {
        {"symbolic link", false,
         [&](const fs::path& good) {
             const fs::path link = good.string() + "-link";
             fs::create_directory_symlink(good, link);
             return link;
         }},
        {"group-writable", false,
         [](const fs::path& good) {
             ::chmod(good.c_str(), 0770);
             return good;
         }},
        {"readable by others", false,
         [](const fs::path& good) {
             ::chmod(good.c_str(), 0704);
             return good;
         }},
        {"another user's", true,
         [](const fs::path& good) {
             EXPECT_EQ(::chown(good.c_str(), 12345, 12345), 0);
             return good;
         }},
        {"a plain file", false,
         [&](const fs::path& good) { return temp.write(good.filename().string() + ".file", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chown case needs root and is skipped otherwise.
        if (c.needsRoot && ::geteuid() != 0) continue;
        const fs::path good = temp.path() / (std::string("bus-") + c.name);
        // A live window in the good folder means the refused bus could reach it if it ignored its
        // own problem.
        WindowBus goodBus{good};
        auto live = goodBus.Register("Live");
        ASSERT_TRUE(live);

        const fs::path spoiled = c.spoil(good);
        WindowBus refused{spoiled};
        EXPECT_NE(refused.problem(), "");
        EXPECT_FALSE(refused.FindWindowByCaption("Live")) << "the window is there, unreachable";
        EXPECT_FALSE(refused.Register("Other"));
        EXPECT_TRUE(refused.LiveCaptions().empty());
    }
}

TEST_F(WindowBusTest, MalformedAndMisaddressedDatagramsAreDropped) {
    auto window = bus.Register("USBIO");
    ASSERT_TRUE(window);
    const fs::path socket = SocketPathFor(folder, "USBIO");
    // Header followed by the caption bytes; "USBIO" adds 5.
    const std::string good = EncodeDatagram(KeyDown, 54, 7, "USBIO");
    ASSERT_EQ(good.size(), kHeaderBytes + 5);
    // Copies the good datagram with the byte at one offset replaced; as the case names show, the
    // magic starts at 0, the version at 4, the message kind at 6 and the caption length at 16.
    auto with = [&good](std::size_t offset, char byte) {
        std::string bytes = good;
        bytes[offset] = byte;
        return bytes;
    };
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 10)},
        {"cut in the caption", good.substr(0, good.size() - 1)},
        {"a byte too many", good + "O"},
        {"oversized", EncodeDatagram(KeyDown, 54, 7, std::string(kMaxCaptionBytes + 200, 'U'))},
        {"wrong magic", with(0, 'X')},
        {"another version", with(4, 2)},
        {"message 0", with(6, 0)},
        {"message 7", with(6, 7)},
        {"an open with without its text", with(6, 6)},
        {"caption length off", with(16, 4)},
        {"another caption, same length", EncodeDatagram(KeyDown, 54, 7, "USBIP")},
        {"another caption", EncodeDatagram(KeyDown, 54, 7, "USBIO2")},
    };
    // The receive queue is short (net.unix.max_dgram_qlen), so each is read before the next.
    for (const auto& [name, bytes] : bad) {
        ASSERT_TRUE(SendRaw(socket, bytes)) << name;
        // An empty read after each send shows that the datagram was dropped and not queued.
        EXPECT_TRUE(window->ReadPending().empty()) << name;
    }
    // A good datagram still arrives after the drops, so the socket keeps working.
    ASSERT_TRUE(SendRaw(socket, good));
    EXPECT_EQ(window->ReadPending(), (std::vector<BusMessage>{{KeyDown, 54, 7}}));
}

// A second start hands its command line over: the text arrives whole, between messages of the
// old kind, and a text that is too long, not UTF-8 or holds a NUL goes nowhere.
TEST_F(WindowBusTest, AnOpenWithCarriesItsTextAndABadTextIsDropped) {
    auto window = bus.Register("Tally");
    ASSERT_TRUE(window);
    const WindowHandle tally = bus.FindWindowByCaption("Tally");
    ASSERT_TRUE(tally);
    // 341 three-byte characters and one byte: exactly the bound.
    std::string longest;
    for (int i = 0; i < 341; ++i) longest += "山";
    longest += "x";
    ASSERT_EQ(longest.size(), kMaxTextBytes);
    // An open with between other kinds shows that texts and plain messages share one ordered
    // stream.
    const std::vector<BusMessage> sent = {{OpenWith, 0, 0, "Ann Lee"},
                                          {KeyDown, 13, 0},
                                          {OpenWith, 0, 0, "山田 太郎"},
                                          {OpenWith, 0, 0, longest}};
    for (const BusMessage& m : sent) {
        // An entry with no text goes out as a plain message, and one with text as an open with.
        EXPECT_TRUE(m.text.empty() ? bus.PostMessage(tally, m.message, m.wParam, m.lParam)
                                   : bus.PostOpenWith(tally, m.text));
    }
    EXPECT_EQ(window->ReadPending(), sent);

    const std::vector<std::pair<const char*, std::string>> bad = {
        {"empty", ""},
        {"a byte too long", longest + "x"},
        {"a stray byte", "Ann\xFFLee"},
        {"an overlong slash", "..\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80"},
        {"cut in a character", "山田\xE5\xB1"},
        {"a NUL", std::string("Ann\0Lee", 7)},
    };
    const fs::path socket = SocketPathFor(folder, "Tally");
    for (const auto& [name, text] : bad) {
        // Each bad text is tested twice: the sender refuses it, and the same text sent raw, past
        // that check, is dropped by the receiver.
        EXPECT_FALSE(bus.PostOpenWith(tally, text)) << name << ": refused by the sender";
        ASSERT_TRUE(SendRaw(socket, EncodeDatagram(OpenWith, 0, 0, "Tally", text))) << name;
        EXPECT_TRUE(window->ReadPending().empty()) << name << ": dropped by the receiver";
    }
    // An open with has no text without PostOpenWith, so posting it as a plain message fails.
    EXPECT_FALSE(bus.PostMessage(tally, OpenWith, 0, 0)) << "an open with needs its text";
    // A caption that is not registered gives an empty handle, and posting to it fails.
    EXPECT_FALSE(bus.PostOpenWith(bus.FindWindowByCaption("Gone"), "Ann"));
    // An old kind with a text behind its caption is no message either.
    ASSERT_TRUE(SendRaw(socket, EncodeDatagram(KeyDown, 13, 0, "Tally", "Ann")));
    // Only this KeyUp is read, so the KeyDown carrying text was dropped.
    ASSERT_TRUE(SendRaw(socket, EncodeDatagram(KeyUp, 13, 0, "Tally")));
    EXPECT_EQ(window->ReadPending(), (std::vector<BusMessage>{{KeyUp, 13, 0}}));
}

TEST_F(WindowBusTest, ADatagramClaimingAnotherUserIsDroppedAndPassedDescriptorsAreClosed) {
    auto window = bus.Register("USBIO");
    ASSERT_TRUE(window);
    const fs::path socket = SocketPathFor(folder, "USBIO");
    // Counted before the passed descriptor is opened, so any copy left in this process would make
    // the later count higher.
    const std::size_t before = OpenDescriptors();
    const int passed = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(SendRaw(socket, EncodeDatagram(KeyUp, 49, 0, "USBIO"), std::nullopt, passed));
    ::close(passed);
    EXPECT_EQ(window->ReadPending(), (std::vector<BusMessage>{{KeyUp, 49, 0}}));
    EXPECT_EQ(OpenDescriptors(), before) << "the descriptor that came along was closed";

    if (::geteuid() != 0) GTEST_SKIP() << "only root can claim to be another user";
    // Claims this pid but uid and gid 12345, which the kernel allows only for root.
    const ucred stranger{::getpid(), 12345, 12345};
    ASSERT_TRUE(SendRaw(socket, EncodeDatagram(KeyDown, 48, 0, "USBIO"), stranger));
    EXPECT_TRUE(window->ReadPending().empty());
}

TEST_F(WindowBusTest, AFullQueueDropsTheMessageWithoutBlocking) {
    auto window = bus.Register("Slow");
    const WindowHandle slow = bus.FindWindowByCaption("Slow");
    ASSERT_TRUE(slow);
    int accepted = 0;
    bool refused = false;
    // Posts until one is refused; the 100000 cap ends the loop if none ever is. Each wParam is the
    // count so far, so the last one queued shows which post was refused.
    while (!refused && accepted < 100000) {
        if (bus.PostMessage(slow, KeyDown, accepted, 0)) {
            ++accepted;
        } else {
            refused = true;
        }
    }
    ASSERT_TRUE(refused);
    const std::vector<BusMessage> queued = window->ReadPending();
    // Every post that was accepted is queued, and the refused one is not.
    ASSERT_EQ(queued.size(), static_cast<std::size_t>(accepted));
    EXPECT_EQ(queued.back().wParam, accepted - 1);
    EXPECT_TRUE(bus.PostMessage(slow, KeyUp, 1, 0)) << "room again once read";
}

TEST_F(WindowBusTest, ARegistrationSaysWhyItFailedAndGivesUpOnABusHeldBusy) {
    auto live = bus.Register("Live");
    ASSERT_TRUE(live);
    std::string why;
    EXPECT_FALSE(bus.Register("Live", &why));
    // The reason is written into the string passed in.
    EXPECT_EQ(why, "another window holds the caption");
    // A folder where the socket must go.
    fs::create_directory(SocketPathFor(folder, "Squatted"));
    EXPECT_FALSE(bus.Register("Squatted", &why));
    EXPECT_NE(why.find(SocketPathFor(folder, "Squatted").string()), std::string::npos) << why;

    // Another program holds the registration lock and never lets go.
    const int held = ::open((folder / ".register.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Register runs on another thread so the test can bound its wait to five seconds.
    auto blocked = std::async(std::launch::async, [&] {
        std::string reason;
        const bool registered = static_cast<bool>(bus.Register("Blocked", &reason));
        return std::make_pair(registered, reason);
    });
    const auto status = blocked.wait_for(std::chrono::seconds(5));
    ::close(held);
    ASSERT_EQ(status, std::future_status::ready) << "still waiting for the lock";
    const auto [registered, reason] = blocked.get();
    EXPECT_FALSE(registered);
    EXPECT_NE(reason.find(".register.lock"), std::string::npos) << reason;
    EXPECT_TRUE(bus.Register("Blocked")) << "free again once the lock is";
}

TEST(BusFolder, SocketsAreNamedByTheCaptionsFnv1aHash) {
    // Known 64-bit FNV-1a values; every program must derive the same name.
    EXPECT_EQ(SocketPathFor("/b", "a"), fs::path("/b/af63dc4c8601ec8c.sock"));
    EXPECT_EQ(SocketPathFor("/b", "foobar"), fs::path("/b/85944171f73967e8.sock"));
}

// Sets or clears environment variables for one scope.
class Environment {
public:
    // The old value is saved before it is changed; a null value unsets the variable.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores in reverse order, so a variable set twice ends at the value it had before the first
    // set.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(BusFolder, TheDefaultFollowsTheEnvironment) {
    // Falls back to a folder under /tmp named with the real uid.
    const std::string fallback = "/tmp/kalvendo-" + std::to_string(::getuid());
    struct Case {
        const char* busDir;
        const char* runtimeDir;
        std::string expected;
    };
    // An explicit, non-empty bus folder variable wins; otherwise an absolute runtime folder gets a
    // kalvendo subfolder; an unset or relative one gives the fallback.
    const std::vector<Case> cases = {
        {"/srv/bus", "/run/user/5", "/srv/bus"},
        {nullptr, "/run/user/5", "/run/user/5/kalvendo"},
        {"", "/run/user/5", "/run/user/5/kalvendo"},
        {nullptr, nullptr, fallback},
        {nullptr, "relative/dir", fallback},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case's variables are restored before the next case
        // sets its own.
        Environment env;
        env.set("KALVENDO_BUS_DIR", c.busDir);
        env.set("XDG_RUNTIME_DIR", c.runtimeDir);
        EXPECT_EQ(DefaultBusFolder(), c.expected) << (c.busDir ? c.busDir : "(unset)") << " / "
                                                  << (c.runtimeDir ? c.runtimeDir : "(unset)");
    }
}

}  // namespace
}  // namespace kalv::bus
