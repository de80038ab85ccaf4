/*
 * Tests PosixInstanceLock, a per-name lock kept as a file named after the lock plus ".lock" in a
 * folder that a callback supplies. The tests check that a second taker in the same or another
 * process is refused, that release frees the name, and that isHeld neither creates the file nor
 * takes the lock. They also check that exactly one of several simultaneous takers wins, and that
 * bad names or missing folders fail with an errno code. The fixture points every lock at a fresh
 * temporary folder. LockHolder forks a child that holds a lock while the parent tests against it,
 * and two pipes order the steps.
 */
#include "platform/files/InstanceLock.h"

#include "TempDir.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

struct InstanceLockTest : testing::Test {
    testsupport::TempDir dir;
    // Captures this, so every lock built from it, including those made in test threads, looks in
    // this fixture's temporary folder.
    PosixInstanceLock::FolderSource folder = [this] { return std::optional<std::string>(dir.str()); };
    PosixInstanceLock locks {folder};

    LockResult take(InstanceLock& on, const std::string& name)
    {
        // Starts at -1 so the check below proves that take wrote 0 on every outcome, HeldElsewhere
        // included, not only on success.
        int error = -1;
        const LockResult result = on.take(name, error);
        EXPECT_EQ(error, 0) << name;
        return result;
    }
};

// A child process that takes `name` in `folder`, reports through a pipe and holds the lock until
// the parent closes its end of a second pipe (or kills it).
class LockHolder {
public:
    LockHolder(const std::string& folder, const std::string& name)
    {
        // ready carries one byte from child to parent once the child has tried the lock. hold is
        // never written: the child's read returns only when the parent closes its write end or the
        // child dies.
        int ready[2];
        int hold[2];
        // If a pipe cannot be made, pid_ stays -1, taken() is false and end() does nothing, so the
        // test fails on its assertion instead of hanging.
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        // If fork fails, pid_ is -1 and the parent path still runs; it closes ready[1], so its
        // read returns 0 and taken_ stays false.
        pid_ = ::fork();
        // Each side first closes the pipe ends it does not use, so a read sees end-of-file once
        // the other side closes or exits.
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            // A separate lock object in the child process, so the lock is held by a different
            // process than the test's own objects.
            PosixInstanceLock locks([folder] { return std::optional<std::string>(folder); });
            int error = 0;
            const char taken = locks.take(name, error) == LockResult::Taken ? 'T' : 'F';
            [[maybe_unused]] auto w = ::write(ready[1], &taken, 1);
            char byte;
            [[maybe_unused]] auto r = ::read(hold[0], &byte, 1); // until the parent lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        // Kept open: closing it is the signal that lets the child exit.
        holdEnd_ = hold[1];
        char taken = 0;
        // Blocks until the child reports. A child that exits before writing makes this read return
        // 0 bytes, which counts as not taken.
        taken_ = ::read(ready[0], &taken, 1) == 1 && taken == 'T';
        ::close(ready[0]);
    }
    // Lets the child exit normally if end has not already reaped it.
    ~LockHolder() { end(false); }

    bool taken() const { return taken_; }
    // Ends the child, by letting it return or by SIGKILL, and reaps it.
    void end(bool kill)
    {
        // pid_ is reset after reaping, so a later end, such as the one in the destructor, does
        // nothing.
        if (pid_ <= 0)
            return;
        // SIGKILL checks that a lock is freed even when its holder runs no cleanup. The hold pipe
        // is closed in both cases.
        if (kill)
            ::kill(pid_, SIGKILL);
        ::close(holdEnd_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int holdEnd_ = -1;
    bool taken_ = false;
};

} // namespace

TEST_F(InstanceLockTest, IsTakenOnceAndHeldUntilReleased)
{
    EXPECT_FALSE(locks.isHeld("App"));
    EXPECT_EQ(take(locks, "App"), LockResult::Taken);
    // A second taking, by this object or another in the same process, is refused.
    EXPECT_EQ(take(locks, "App"), LockResult::HeldElsewhere);
    PosixInstanceLock other(folder);
    EXPECT_EQ(take(other, "App"), LockResult::HeldElsewhere);
    // other never took App but still reports it held, so isHeld answers for the whole process and
    // not only for the asking object.
    EXPECT_TRUE(other.isHeld("App"));
    EXPECT_TRUE(locks.isHeld("App"));
    // Other names are independent.
    EXPECT_FALSE(other.isHeld("Agent"));
    EXPECT_EQ(take(other, "Agent"), LockResult::Taken);

    struct stat st {};
    ASSERT_EQ(::stat((dir / "App.lock").c_str(), &st), 0);
    // The lock file is created readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    locks.release("App");
    EXPECT_FALSE(other.isHeld("App"));
    EXPECT_EQ(take(other, "App"), LockResult::Taken);
    locks.release("App"); // not held by `locks` any more: nothing happens
    // Still true because other now holds App. A release by an object that does not hold the name
    // must not drop another object's lock.
    EXPECT_TRUE(locks.isHeld("App"));
}

TEST_F(InstanceLockTest, AnotherProcessHoldsItUntilItEndsHoweverItEnds)
{
    // The lock must be freed both when the holder exits normally and when it is killed.
    for (const bool kill : {false, true}) {
        LockHolder holder(dir.str(), "Agent");
        ASSERT_TRUE(holder.taken());
        EXPECT_TRUE(locks.isHeld("Agent"));
        EXPECT_EQ(take(locks, "Agent"), LockResult::HeldElsewhere);
        holder.end(kill);
        // Checked right after waitpid, so the lock must already be free by the time the holder has
        // been reaped.
        EXPECT_FALSE(locks.isHeld("Agent")) << "kill " << kill;
    }
    // The roles swap: while this process holds Agent, the child's take fails and it reports 'F'.
    EXPECT_EQ(take(locks, "Agent"), LockResult::Taken);
    LockHolder late(dir.str(), "Agent");
    EXPECT_FALSE(late.taken());
}

TEST_F(InstanceLockTest, TheQuestionNeitherCreatesTheFileNorTakesTheLock)
{
    EXPECT_FALSE(locks.isHeld("Agent"));
    // Asking must not create the lock file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir / "Agent.lock"));

    // A program starting while another asks, again and again, always gets its lock.
    std::atomic<bool> done {false};
    // The asker probes in a tight loop. If a probe held the lock even briefly, some of the 2000
    // takes below would be refused.
    std::thread asker([&] {
        PosixInstanceLock asking(folder);
        while (!done.load())
            asking.isHeld("Agent");
    });
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        // A new object each round. Its destruction at the end of the round must free the name, or
        // the next round's take would count as refused.
        PosixInstanceLock starting(folder);
        int error = 0;
        refused += starting.take("Agent", error) == LockResult::Taken ? 0 : 1;
    }
    done = true;
    asker.join();
    EXPECT_EQ(refused, 0);
}

TEST_F(InstanceLockTest, OfTakingsAtOneInstantExactlyOneWins)
{
    constexpr int kTakers = 8;
    for (int round = 0; round < 20; ++round) {
        // A fresh name each round, so no round starts with the name already held.
        const std::string name = "Race" + std::to_string(round);
        std::vector<std::unique_ptr<PosixInstanceLock>> takers;
        for (int i = 0; i < kTakers; ++i)
            takers.push_back(std::make_unique<PosixInstanceLock>(folder));
        // The latch releases all eight threads together, so their takes are as close to
        // simultaneous as the scheduler allows.
        std::latch start(kTakers);
        std::atomic<int> taken {0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kTakers; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                int error = 0;
                if (takers[static_cast<std::size_t>(i)]->take(name, error) == LockResult::Taken)
                    ++taken;
            });
        }
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(taken.load(), 1) << name;
    }
}

TEST_F(InstanceLockTest, BadNamesAndMissingFoldersFail)
{
    struct Case {
        std::string name;
        int error;
    };
    // Empty, dot, dot-dot, a slash and an embedded NUL each fail with EINVAL. The NUL string is
    // built with an explicit length of 3, since a plain literal would stop at the NUL.
    const Case cases[] = {{"", EINVAL}, {".", EINVAL}, {"..", EINVAL}, {"a/b", EINVAL},
                          {std::string("a\0b", 3), EINVAL}};
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_EQ(locks.take(c.name, error), LockResult::Failed) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_FALSE(locks.isHeld(c.name));
    }

    // A callback that yields no folder fails with ENOENT.
    PosixInstanceLock noFolder([] { return std::optional<std::string>(); });
    int error = 0;
    EXPECT_EQ(noFolder.take("App", error), LockResult::Failed);
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(noFolder.isHeld("App"));

    // A folder path that does not exist also fails with ENOENT.
    PosixInstanceLock goneFolder([this] { return std::optional<std::string>((dir / "gone").string()); });
    EXPECT_EQ(goneFolder.take("App", error), LockResult::Failed);
    EXPECT_EQ(error, ENOENT);
}
