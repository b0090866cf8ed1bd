/*
 * Checks that FileWriter::write replaces a file whole or not at all, and which temporaries beside
 * it may be removed. Each test works in a directory of its own under /tmp, made in SetUp and
 * deleted in TearDown. Work that could hang, or that needs changed process limits, runs in a
 * forked child whose answer comes back through a pipe.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "system/FileWriter.h"

namespace {

constexpr double kChildSeconds = 60.0;

class FileWriting : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/file-writer-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/file";
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string contents(const std::string& name) const {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // The set sorts the names and each is followed by a space, so a lone file gives "file ". Names
    // starting with a dot are left out, which also drops the folder's own two entries.
    std::string listing() const {
        std::set<std::string> names;
        DIR* folder = opendir(dir.c_str());
        while (const dirent* entry = folder ? readdir(folder) : nullptr)
            if (entry->d_name[0] != '.') names.insert(entry->d_name);
        if (folder) closedir(folder);
        std::string all;
        for (const std::string& name : names) all += name + " ";
        return all;
    }

    std::string dir;
    std::string path;
};

// Runs `work` in a child and gives what it wrote to `out`, or "hung" once it is killed for taking too long.
std::string inChild(const std::function<std::string()>& work) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const std::string said = work();
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(write(out[1], said.data(), said.size()) < 0);
    }
    // The parent has to close its own writing end, or the pipe would never report its end and each
    // child would count as hung.
    close(out[1]);
    std::string said;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kChildSeconds);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd wait = {out[0], POLLIN, 0};
        // Waiting 100 ms at a time lets the loop look at the deadline even when the child writes
        // nothing.
        if (poll(&wait, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        // Zero means the last writing end is closed and everything was read; a read error ends the
        // loop too.
        if (got <= 0) ended = true;
        else said.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    if (!ended) kill(child, SIGKILL);
    // A killed child is waited for as well, so no zombie stays behind.
    waitpid(child, nullptr, 0);
    return ended ? said : "hung";
}

// Names of the files written to and then removed since the watch began, as inotify saw
// them. A temporary removed before its writer wrote a byte was never yet in use.
std::string removedOnceWrittenSince(int watch) {
    std::string names;
    std::set<std::string> written;
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    // The watch does not block, so read fails once no events are left. One read may bring several.
    while ((got = read(watch, buffer, sizeof buffer)) > 0)
        for (char* at = buffer; at < buffer + got;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            // Events come in the order they happened: modified then deleted reports the name,
            // deleted without a modification reports nothing.
            if (event->mask & IN_MODIFY) written.insert(name);
            if ((event->mask & IN_DELETE) && written.count(name)) names += name + " ";
            // Events differ in size: `len` counts the name and its padding after the fixed part.
            at += sizeof(inotify_event) + event->len;
        }
    return names;
}

// Two saves of one file at the same moment each rename the temporary they wrote:
// none is removed by the other's clean-up (which would send it to the slow way).
TEST_F(FileWriting, TwoSavesAtOnceNeverRemoveEachOthersTemporary) {
    // The watch is set before the fork, so it sees the files of both savers from their first save.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_DELETE | IN_MODIFY), 0);
    constexpr int kSaves = 400;
    const auto saver = [this](char letter) {
        return [this, letter] {
            int failed = 0;
            std::string why;
            for (int i = 0; i < kSaves; ++i)
                if (!FileWriter::write(path, std::string(100, letter), why)) ++failed;
            return std::to_string(failed) + " failed";
        };
    };
    std::string first;
    const pid_t other = fork();
    // The forked process runs its saver in a further child while this one starts its own, so the
    // saves overlap. It leaves by _exit and does not reach the checks below.
    if (other == 0) _exit(inChild(saver('b')) == "0 failed" ? 0 : 1);
    first = inChild(saver('a'));
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_EQ(first, "0 failed");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other saver failed some";
    EXPECT_EQ(listing(), "file ");
    EXPECT_EQ(removedOnceWrittenSince(watch), "");
    close(watch);
}

// A lock held with flock marks a temporary as in use. In both cases the file is open during the
// save, so the lock alone decides whether it is removed.
TEST_F(FileWriting, OnlyATemporaryWhoseWriterIsGoneIsRemoved) {
    struct Case {
        const char* what;
        bool held;
        const char* left;
    };
    const Case cases[] = {
        {"a writer still holding it", true, "file file.saving-Ab12Cd "},
        {"a writer gone", false, "file "},
    };
    for (const Case& c : cases) {
        put("file.saving-Ab12Cd", "half");
        // Another save's own open file, as its writer holds it.
        const int writer = open((dir + "/file.saving-Ab12Cd").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        if (c.held) {
            ASSERT_EQ(flock(writer, LOCK_EX), 0);
        }
        std::string why;
        EXPECT_TRUE(FileWriter::write(path, "new", why)) << why;
        // Closed only after the save, since closing the descriptor gives up the lock.
        close(writer);
        EXPECT_EQ(listing(), c.left) << c.what;
        EXPECT_EQ(contents("file"), "new") << c.what;
        // The first case leaves the temporary behind, so it is removed before the next one; in the
        // second there is nothing left to unlink.
        unlink((dir + "/file.saving-Ab12Cd").c_str());
    }
}

// Where the file size limit cuts a write short, the save fails whole and says so.
TEST_F(FileWriting, AWriteCutShortByTheFileSizeLimitIsAFailedSave) {
    put("file", "old");
    // A child takes the limit and the ignored signal, which would otherwise stay in force for the
    // tests that follow.
    const std::string said = inChild([this] {
        // Passing the limit raises SIGXFSZ, which by default ends the process; once ignored, the
        // write fails with "File too large" instead.
        signal(SIGXFSZ, SIG_IGN);
        // Ten of the 100 bytes fit, so a first write can succeed in part before the next one
        // fails.
        const rlimit small = {10, 10};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return std::string("no limit");
        std::string why;
        const bool saved = FileWriter::write(path, std::string(100, 'x'), why);
        return std::string(saved ? "saved" : "not saved") + ": " + why;
    });
    EXPECT_EQ(said, "not saved: " + path + ": File too large");
    EXPECT_EQ(contents("file"), "old");
    EXPECT_EQ(listing(), "file ");
}

}  // namespace
