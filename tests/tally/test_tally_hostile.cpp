// Logs that are no ordinary file, or hold a line without end, and a window closed while its log
// loads: the tool says what is wrong, never hangs, and holds no line whole.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "TallyFixture.h"
#include "basVersionInfo.h"
#include "frmStats.h"

namespace kalv::test {
namespace {

namespace fs = std::filesystem;

// Runs work in a child process with a few hundred MB of address space over what the test holds
// now, and hands back the text it returns; nothing when it did not end within the limit or
// died (a line held whole runs out of memory).
std::optional<std::string> RunBounded(const std::function<std::string()>& work,
                                      std::chrono::seconds limit) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t room =
            static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (rlim_t{256} << 20);
        const rlimit bound{room, room};
        ::setrlimit(RLIMIT_AS, &bound);
        // The child never goes back into the test runner, whatever happens to the work.
        std::string text;
        try {
            text = work();
        } catch (...) {
            ::_exit(3);
        }
        if (::write(pipeFds[1], text.data(), text.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    if (!ended) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// A header, ALICE's row, 256 MB without a line break (a hole, so it costs no disk), then a line
// break and ALICE's second row.
void WriteLogWithHugeLine(const fs::path& log) {
    const std::string head = LogOf({{.day = "20251201"}});
    std::ofstream(log, std::ios::binary) << head;
    fs::resize_file(log, head.size() + (std::size_t{256} << 20));
    std::ofstream(log, std::ios::binary | std::ios::app)
        << "\r\n"
        << StatsDataLine(RowOf({.day = "20251202"})) << "\r\n";
}

struct HostileLog {
    const char* what;
    std::function<void(const fs::path& log)> make;
    // The error box's text, or none; then the status line.
    std::string message;
    std::string status;
};

void PrintTo(const HostileLog& log, std::ostream* out) { *out << log.what; }

class HostileLogs : public TallyTest, public ::testing::WithParamInterface<HostileLog> {};

TEST_P(HostileLogs, AreToldOrSkippedWithoutHanging) {
    const fs::path log = folder.path() / "STATS.csv";
    GetParam().make(log);
    frmStats window(host, "ALICE");
    window.txtDateFrom.caption = "";
    window.txtDateTo.caption = "";
    const std::optional<std::string> seen = RunBounded(
        [&] {
            window.ReadAndShow();
            std::string text;
            for (const auto& [message, title] : host.messageBoxes) {
                text += message + "|" + title +
                        (host.messageIcons.back() == MessageIcon::Error ? "|error" : "") + "\n";
            }
            return text + window.lblStatus.caption.get() + "\n" +
                   (window.root().enabled ? "enabled" : "disabled");
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(seen.has_value()) << "the load hung or ran out of memory";
    const std::string box =
        GetParam().message.empty() ? "" : GetParam().message + "|" + TallyCaption + "|error\n";
    EXPECT_EQ(*seen, box + GetParam().status + "\nenabled");
}

const std::string kNotFile = std::string(kNoLogMessage) + "\n" + kLogNotFileMessage;

INSTANTIATE_TEST_SUITE_P(
    Table, HostileLogs,
    ::testing::Values(
        HostileLog{"Fifo", [](const fs::path& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); },
                   kNotFile, ""},
        HostileLog{"Folder", [](const fs::path& log) { fs::create_directory(log); }, kNotFile, ""},
        HostileLog{"LinkToDevZero",
                   [](const fs::path& log) { fs::create_symlink("/dev/zero", log); }, kNotFile, ""},
        HostileLog{"HugeLine", WriteLogWithHugeLine, "",
                   "STATS.csv: 2 rows, 2 in the period, 1 broken lines skipped"}),
    [](const ::testing::TestParamInfo<HostileLog>& info) { return info.param.what; });

// Closed while a big log loads, the window stops reading: the tables keep what the last load
// gave, and nothing more is shown.
TEST_F(TallyTest, AWindowClosedWhileItsLogLoadsStopsReading) {
    WriteLog({{.day = "20251201"}});
    frmStats window(host, "ALICE");
    window.txtDateFrom.caption = "";
    window.txtDateTo.caption = "";
    window.ReadAndShow();
    ASSERT_EQ(window.strPeriodRows.size(), 1u);
    const std::string shown = window.lblStatus.caption;

    // About 8 MB of ALICE's rows, so the read takes several blocks.
    std::vector<Game> games(16000, Game{.day = "20251202"});
    WriteLog(games);
    host.queuedInput.push_back([&] { window.onUnload(); });
    window.ReadAndShow();
    EXPECT_EQ(window.strPeriodRows.size(), 1u);
    EXPECT_EQ(window.lblStatus.caption.get(), shown);
    EXPECT_TRUE(host.messageBoxes.empty());
}

}  // namespace
}  // namespace kalv::test
