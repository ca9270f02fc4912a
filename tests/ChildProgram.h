#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// A built program run as a child process, its stdout and stderr sent to files, with the signal
// dispositions of a program started from a terminal (nothing ignored, nothing blocked), so that tests
// can send it signals the way a user would.
class ChildProgram {
public:
    ChildProgram(const std::vector<std::string>& args, const std::string& outFile,
                 const std::string& errFile) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &files, &attr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&files);
    }
    ~ChildProgram() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return pid_ > 0; }

    // Waits until the program has a handler for the signal (read from /proc), so that a signal sent
    // then meets the program's own handling and not the default. False if the program ended first or
    // had none after a minute.
    bool WaitUntilCatching(int signal) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < giveUp) {
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            std::string line;
            bool alive = false;
            while (std::getline(status, line)) {
                if (line.rfind("State:", 0) == 0) alive = line.find('Z') == std::string::npos;
                if (line.rfind("SigCgt:", 0) == 0) {
                    uint64_t caught = std::stoull(line.substr(7), nullptr, 16);
                    if (alive && (caught >> (signal - 1)) & 1u) return true;
                }
            }
            if (!alive) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void Signal(int signal) const { ::kill(pid_, signal); }

    // Waits for the end; the exit status, or -1 when a signal ended the program.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A file's whole text (what the program wrote).
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace testsupport
