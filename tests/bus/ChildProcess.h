// A program started by a test, with its output in files; killed if the test leaves it running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kalv::test {

// Polls the condition every few milliseconds until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class ChildProcess {
public:
    // The environment is this process's with `environment` set on top; stdout and stderr go to
    // files named stdout and stderr in outputFolder.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::pair<std::string, std::string>>& environment,
                 const std::filesystem::path& outputFolder);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit code once the program has ended within the timeout; nullopt otherwise (also when
    // a signal ended it).
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    bool running();
    void signal(int signal);
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::filesystem::path outputFolder_;
};

// Runs a program to its end (at most 10 s) and returns its exit code with its output.
struct RunResult {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};
RunResult Run(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::pair<std::string, std::string>>& environment,
              const std::filesystem::path& outputFolder);

}  // namespace kalv::test
