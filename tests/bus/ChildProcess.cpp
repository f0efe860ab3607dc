/*
 * Starts a test's program with posix_spawn and follows it until it ends. The constructor builds
 * the environment and argument arrays, reads stdin from /dev/null and sends stdout and stderr to
 * files in the output folder. It keeps the pid only when the spawn succeeds. running() reaps the
 * child with a non-blocking waitpid and records its status once; waitExit and the destructor rely
 * on that record, and out() and err() read the files back at any time. Run combines these for a
 * program waited on to its end.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kalv::test {

namespace {

// A missing or unreadable file yields an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// The condition is checked before the deadline, so one that already holds returns true even with a
// zero timeout.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::filesystem::path& outputFolder)
    : outputFolder_(outputFolder) {
    std::vector<std::string> env;
    // Inherited entries whose name is a key of environment are dropped here and added again below
    // with the new value, so each such name appears once; an entry without '=' counts as a name in
    // full, because find returns npos and substr then takes everything.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [key, value] : environment) replaced = replaced || key == name;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [key, value] : environment) env.push_back(key + "=" + value);
    std::vector<char*> envp;
    // envp and argv point into env and args, which must stay alive and unchanged until posix_spawn
    // returns.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const std::string out = (outputFolder / "stdout").string();
    const std::string err = (outputFolder / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With stdin on /dev/null any read gets end of file at once; O_TRUNC empties output left by an
    // earlier run in the same folder.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn takes the program as a path without searching PATH; when it fails pid_ stays -1,
    // so started() is false and waitExit returns nullopt.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // Waiting after the kill reaps the child, so it does not linger as a zombie.
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
}

bool ChildProcess::running() {
    if (pid_ <= 0 || reaped_) return false;
    // WNOHANG returns 0 while the child still runs; any other result, its pid or an error, counts
    // as ended and sets reaped_, so this pid is never waited on again.
    if (::waitpid(pid_, &status_, WNOHANG) == 0) return true;
    reaped_ = true;
    return false;
}

std::optional<int> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    if (!WaitUntil([this] { return !running(); }, timeout)) return std::nullopt;
    // A child ended by a signal has no exit code, so it gives nullopt.
    if (!WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
}

void ChildProcess::signal(int signal) {
    // Only a child not yet reaped is signalled, so the signal never goes to a pid that may already
    // belong to another process.
    if (running()) ::kill(pid_, signal);
}

std::string ChildProcess::out() const { return ReadFile(outputFolder_ / "stdout"); }

std::string ChildProcess::err() const { return ReadFile(outputFolder_ / "stderr"); }

RunResult Run(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::pair<std::string, std::string>>& environment,
              const std::filesystem::path& outputFolder) {
    ChildProcess child(program, arguments, environment, outputFolder);
    RunResult result;
    // A program still running after 10 s leaves exitCode empty; its output so far is read before
    // child's destructor kills it on return.
    result.exitCode = child.waitExit(std::chrono::seconds(10));
    result.out = child.out();
    result.err = child.err();
    return result;
}

}  // namespace kalv::test
