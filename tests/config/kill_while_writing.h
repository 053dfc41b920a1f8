// Kills a process that writes a file over and over, at random moments, to show that whatever
// moment the kill comes the file is whole. Shared by the save and the map tests.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "config/atomic_file.h"
#include "config/temp_folder.h"

// At least this many kills; more, up to the cap, until one has come while a file was being
// written (on a slow or busy machine most of a save can be the formatting, before any file).
constexpr int kKillTrials = 30;
constexpr int kMostKillTrials = 600;

// How long one call of `write` takes here, averaged over three, so the kills spread over it.
inline long microsecondsOfOneWrite(const std::function<void()>& write) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) write();
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::max<long>(50, std::chrono::duration_cast<std::chrono::microseconds>(spent).count() / 3);
}

// Each trial puts `oldText` at `path`, forks a child that calls `writeBackAndForth` until killed,
// kills it at a random moment and hands what is left at `path` to `check`. Returns how many kills
// came while a temporary file stood beside the path, that is in the middle of a write.
inline int killWhileWriting(const std::string& path, const std::string& oldText, long writeMicroseconds,
                            unsigned seed, const std::function<void()>& writeBackAndForth,
                            const std::function<void(const std::string& left)>& check) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, 2 * writeMicroseconds);
    int killedWhileWriting = 0;
    for (int trial = 0; trial < kMostKillTrials && (trial < kKillTrials || killedWhileWriting == 0); ++trial) {
        SCOPED_TRACE(trial);
        writeWholeFile(path, oldText);
        // The child says when it starts, so the delay counts from its first write and not from
        // the fork, which alone can outlast a write (a sanitized build copies a large address space).
        int started[2];
        if (pipe(started) != 0) {
            ADD_FAILURE() << "no pipe";
            return killedWhileWriting;
        }
        const pid_t writer = fork();
        if (writer < 0) {
            ADD_FAILURE() << "no fork";
            return killedWhileWriting;
        }
        if (writer == 0) {
            close(started[0]);
            const char go = 1;
            if (write(started[1], &go, 1) != 1) _exit(1);
            // Bounded in case the test that should kill it is gone.
            for (int i = 0; i < 1000; ++i) writeBackAndForth();
            _exit(0);
        }
        close(started[1]);
        char go = 0;
        const bool heard = read(started[0], &go, 1) == 1;
        close(started[0]);
        if (heard) usleep(static_cast<useconds_t>(delay(random)));
        kill(writer, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(writer, &status, 0), writer);
        if (!heard || !WIFSIGNALED(status)) {
            ADD_FAILURE() << "the writer did not start or finished before it was killed";
            return killedWhileWriting;
        }
        if (std::filesystem::exists(temporaryPathFor(path))) ++killedWhileWriting;
        check(readWholeFile(path));
        if (::testing::Test::HasFatalFailure()) return killedWhileWriting;
    }
    return killedWhileWriting;
}
