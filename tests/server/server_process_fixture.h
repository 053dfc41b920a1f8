// vortmark-server (or any program) started by a test and stopped by it: its stderr in a file, a
// port of the system's choosing read from its first line. Every wait is bounded.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "config/temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A program started with its stderr in a file; killed when the test lets go of it.
struct Process {
    pid_t pid = -1;
    int exited = -1;  // the status, once it ended and was waited for
    bool start(const std::vector<std::string>& args, const std::string& errPath) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0;
    }
    // The exit status, or -1 when it did not end within seconds (it is killed then).
    int wait(double seconds) {
        const Clock::time_point since = Clock::now();
        while (pid > 0 && !ended() && secondsSince(since) < seconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pid > 0 && !ended()) stop(SIGKILL);
        return exited;
    }
    // Whether it has ended (its status then in exited).
    bool ended() {
        int status = 0;
        if (pid <= 0) return exited >= 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return false;
        pid = -1;
        exited = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    void stop(int signal = SIGTERM) {
        if (pid <= 0) return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Process() { stop(SIGKILL); }
};

struct ServerProcess {
    TempFolder folder;
    Process process;
    int port = 0;
    std::string log() const { return readWholeFile(folder.file("server.err")); }
    // Starts on the port given (0: a free one), data in folder/data unless told otherwise.
    bool start(const std::vector<std::string>& extra = {}, int atPort = 0, const std::string& data = "") {
        std::vector<std::string> args = {VORTMARK_SERVER_PROGRAM, "--listen", "127.0.0.1:" + std::to_string(atPort),
                                         "--data", data.empty() ? folder.file("data") : data, "--game", VORTMARK_GAME_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!process.start(args, folder.file("server.err"))) return false;
        const Clock::time_point since = Clock::now();
        while (secondsSince(since) < 10 && !process.ended()) {
            const std::string text = log();
            const size_t at = text.find("listening on port ");
            if (at != std::string::npos) {
                port = std::atoi(text.c_str() + at + 18);
                return port > 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

}  // namespace
