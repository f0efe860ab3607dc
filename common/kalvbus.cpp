// kalvbus: lists the windows on the window bus, posts to them, or stands in for one, so the
// wiring between the programs can be checked from a terminal.
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "basCommandLine.h"
#include "bus/WindowBus.h"

namespace {

constexpr const char* kUsage =
    "usage: kalvbus --help | --version\n"
    "       kalvbus list                      captions of the live windows\n"
    "       kalvbus key <caption> <code>      key down, then key up (code 0..65535)\n"
    "       kalvbus close <caption>           asks the window to close\n"
    "       kalvbus dblclick <caption>        a left double click on the window\n"
    "       kalvbus listen <caption>          stands in for the window and prints what it\n"
    "                                         receives until a close request or a signal\n"
    "The bus folder is $KALVENDO_BUS_DIR, else $XDG_RUNTIME_DIR/kalvendo, else\n"
    "/tmp/kalvendo-<uid>.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// from_chars has to use up the whole text: "12a" fails because rest stops short of end, and "" or
// "+5" fail to parse. "65536" and "-1" parse but fall outside the range.
bool ParseCode(const std::string& text, int& code) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, code);
    return error == std::errc() && rest == end && code >= 0 && code <= 65535;
}

// Control characters (C0, DEL and the C1 range, U+0080 to U+009F) shown as \xNN, so that a
// text from the bus cannot drive the terminal.
std::string Printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A C1 control is the UTF-8 pair 0xC2 followed by a byte of at most 0x9F. For example,
        // U+0085 arrives as C2 85 and comes out as "\xC2\x85". Other bytes of 0x80 and above pass
        // unchanged.
        const bool c1 =
            byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte >= 0x20 && byte != 0x7F && !c1) {
            out += text[i];
            continue;
        }
        // Two rounds for a C1 pair. The second byte is in range because c1 required i + 1 < size.
        for (std::size_t k = 0; k < (c1 ? 2U : 1U); ++k) {
            char escaped[5];
            // Room for the four characters of \xNN and the terminating NUL.
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          static_cast<unsigned char>(text[i + k]));
            out += escaped;
        }
        // Skips the second byte of the pair, which is already escaped.
        if (c1) ++i;
    }
    return out;
}

void PrintMessage(const kalv::bus::BusMessage& m) {
    switch (m.message) {
        case kalv::WindowMessage::KeyDown:
            std::printf("KEYDOWN %d\n", m.wParam);
            break;
        case kalv::WindowMessage::KeyUp:
            std::printf("KEYUP %d\n", m.wParam);
            break;
        case kalv::WindowMessage::Close:
            std::printf("CLOSE\n");
            break;
        case kalv::WindowMessage::LeftDoubleClick:
            std::printf("DBLCLICK\n");
            break;
        case kalv::WindowMessage::Activate:
            std::printf("ACTIVATE\n");
            break;
        case kalv::WindowMessage::OpenWith:
            std::printf("OPENWITH %s\n", Printable(m.text).c_str());
            break;
    }
    // Flushed after each message so a pipe reading stdout sees it at once. A message kind not
    // named above prints nothing.
    std::fflush(stdout);
}

int Listen(kalv::bus::WindowBus& bus, const std::string& caption) {
    // Signals arrive as readable data, so a signal between two polls is never missed.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The signals must be blocked for signalfd to receive them. Otherwise SIGINT and SIGTERM would
    // act as they normally do and end the process before the loop sees them.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);
    const auto window = bus.Register(caption);
    if (!window || signalFd < 0) {
        std::fprintf(stderr,
                     "kalvbus: cannot register \"%s\" (empty, too long, or a live window "
                     "holds it)\n",
                     caption.c_str());
        return 1;
    }
    // Slot 0 is the window's queue and slot 1 the signals. The -1 timeout waits with no limit.
    pollfd fds[2] = {{window->fd(), POLLIN, 0}, {signalFd, POLLIN, 0}};
    for (;;) {
        // A failed poll is simply retried.
        if (::poll(fds, 2, -1) < 0) continue;
        // Signals are checked before messages, so a signal ends listening without printing
        // messages still queued.
        if ((fds[1].revents & POLLIN) != 0) break;
        for (const kalv::bus::BusMessage& m : window->ReadPending()) {
            PrintMessage(m);
            // Messages after the close request in the same batch are not printed.
            if (m.message == kalv::WindowMessage::Close) {
                ::close(signalFd);
                return 0;
            }
        }
    }
    ::close(signalFd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version are only answered when they are the sole argument.
    if (argc == 2 && kalv::AnswerInfoOption(argc, argv, "kalvbus", kUsage)) return 0;
    const std::string command = argc > 1 ? argv[1] : "";
    const bool takesCaption = command == "close" || command == "dblclick" || command == "listen";
    // list takes no caption (argc 2); close, dblclick and listen take one (argc 3); key takes a
    // caption and a code (argc 4). For example, "kalvbus key Main 13" has argc 4. Anything else
    // exits 2.
    if (!(command == "list" && argc == 2) && !(takesCaption && argc == 3) &&
        !(command == "key" && argc == 4)) {
        return Usage();
    }
    int code = 0;
    // The code is checked before the bus is opened, so a bad code never touches the bus.
    if (command == "key" && !ParseCode(argv[3], code)) {
        std::fprintf(stderr, "kalvbus: key code must be 0..65535, not \"%s\"\n", argv[3]);
        return 2;
    }

    kalv::bus::WindowBus bus;
    if (const std::string problem = bus.problem(); !problem.empty()) {
        std::fprintf(stderr, "kalvbus: the bus folder is refused: %s\n", problem.c_str());
        return 1;
    }
    if (command == "list") {
        for (const std::string& caption : bus.LiveCaptions()) std::printf("%s\n", caption.c_str());
        return 0;
    }
    const std::string caption = argv[2];
    // listen registers the caption rather than looking up a live window.
    if (command == "listen") return Listen(bus, caption);

    const kalv::WindowHandle window = bus.FindWindowByCaption(caption);
    if (!window) {
        std::fprintf(stderr, "kalvbus: no window \"%s\"\n", caption.c_str());
        return 1;
    }
    bool posted = false;
    if (command == "key") {
        posted = bus.PostMessage(window, kalv::WindowMessage::KeyDown, code, 0);
        // A key that is held a moment, as a board's contact is.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The key up is posted even when the key down failed, because the call comes before &&
        // posted. The result holds only if both posts succeeded.
        posted = bus.PostMessage(window, kalv::WindowMessage::KeyUp, code, 0) && posted;
    } else if (command == "close") {
        posted = bus.PostMessage(window, kalv::WindowMessage::Close, 0, 0);
    } else {
        // Validation leaves dblclick as the only command that can reach here.
        posted = bus.PostMessage(window, kalv::WindowMessage::LeftDoubleClick, 0, 0);
    }
    if (!posted) {
        std::fprintf(stderr, "kalvbus: \"%s\" took no message (gone, or its queue is full)\n",
                     caption.c_str());
        return 1;
    }
    return 0;
}
