// A game killed at any moment loses nothing the settings store acknowledged: a child process
// writes frames of ten keys in a loop and reports each flush; it is killed with SIGKILL after a
// varying number of them, between frames or in the middle of a commit, and the file must open
// whole with every reported frame in it.
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/testing/Harness.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

constexpr int kKeys = 10;

// The child: frame after frame, as the engine groups them, ten keys get the frame's number, then
// the flush, then the report.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int reportFd) {
    Log log;
    auto store = SettingsStore::open(file, log);
    for (int frame = store->getInt("key0") + 1;; ++frame) {
        store->beginGroup();
        for (int k = 0; k < kKeys; ++k)
            store->setInt("key" + std::to_string(k), frame);
        store->setString("note", std::string(static_cast<std::size_t>(frame % 97), 'n'));
        store->flush();
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(2);
    }
}

// Spins (bounded) until the file is there, or gone.
void waitFor(const std::filesystem::path& path, bool present) {
    for (long spins = 0; spins < 5'000'000 && std::filesystem::exists(path) != present; ++spins) {
    }
}

std::string integrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

TEST(SettingsKill, AKilledWriterLosesNothingItFlushed) {
    engine::testing::Harness h;
    const std::filesystem::path file = h.userDir() / "settings.sqlite";
    std::mt19937 pick(20240611);
    std::uniform_int_distribution<int> framesBeforeKill(1, 30);
    std::uniform_int_distribution<int> commitsToPass(1, 12);
    int lastAcknowledged = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeUntilKilled(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        const int wanted = framesBeforeKill(pick);
        for (int seen = 0; seen < wanted; ++seen) {
            int frame = 0;
            ASSERT_EQ(read(pipeFds[0], &frame, sizeof frame), static_cast<ssize_t>(sizeof frame));
            ASSERT_GT(frame, lastAcknowledged);
            lastAcknowledged = frame;
        }
        // Every other round the kill comes inside a later commit, a few commits on: its journal
        // is on disk, the transaction half done.
        if (round % 2 == 1) {
            std::filesystem::path journal = file;
            journal += "-journal";
            const int commits = commitsToPass(pick);
            for (int c = 0; c < commits; ++c) {
                waitFor(journal, true);
                if (c + 1 < commits) waitFor(journal, false);
            }
        }
        kill(child, SIGKILL);
        // Reports written before the kill count as acknowledged too.
        for (int frame = 0; read(pipeFds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);)
            lastAcknowledged = frame;
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = SettingsStore::open(file, h.engine().log());
        EXPECT_EQ(integrityOf(file), "ok");
        const int stored = store->getInt("key0");
        // Every acknowledged frame is there, and the frame after it is either all there or not at all.
        EXPECT_GE(stored, lastAcknowledged);
        EXPECT_LE(stored, lastAcknowledged + 1);
        for (int k = 1; k < kKeys; ++k)
            EXPECT_EQ(store->getInt("key" + std::to_string(k)), stored) << "key" << k;
        EXPECT_EQ(store->getString("note").size(), static_cast<std::size_t>(stored % 97));
        lastAcknowledged = stored;
    }
    EXPECT_EQ(h.errorCount(), 0);
}
