/*
 * Tests the process-level helpers. Process and thread ids must match the kernel's, and the system
 * module path must match the /proc/self/exe link. copyModuleFileName must truncate and report as
 * the table shows, and a wake given before a sleep must not be lost.
 */
#include "platform/process/ModulePath.h"
#include "platform/process/ProcessIds.h"
#include "platform/time/Sleeper.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace platform;

TEST(ProcessIds, AreTheKernelIds)
{
    EXPECT_EQ(currentProcessId(), static_cast<std::uint32_t>(getpid()));
    // The first thread of a process has the process's id.
    EXPECT_EQ(currentThreadId(), currentProcessId());
    std::uint32_t other = 0;
    std::thread([&] { other = currentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, currentThreadId());
}

TEST(ModulePath, IsThisProgram)
{
    char buffer[4096] = {};
    const std::uint32_t n = systemModulePath().fileName(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(n, std::string(buffer).size());
}

TEST(ModulePath, CopyRules)
{
    struct Case {
        std::string path;
        std::uint32_t size;
        std::uint32_t result;
        std::string copied;
    };
    const Case cases[] = {
        {"/opt/app/tool", 64, 13, "/opt/app/tool"},
        {"/opt/app/tool", 14, 13, "/opt/app/tool"}, // just fits with its NUL
        {"/opt/app/tool", 13, 13, "/opt/app/too"},  // cut: size - 1 bytes, result is the size
        {"/opt/app/tool", 1, 1, ""},
        {"", 8, 0, ""}, // failure
    };
    // Each buffer starts filled with 'x', so reading it back as a C string shows that every copy,
    // even a cut one, ends with a NUL.
    for (const Case& c : cases) {
        std::string buffer(c.size, 'x');
        EXPECT_EQ(copyModuleFileName(c.path, buffer.data(), c.size), c.result) << c.path << " " << c.size;
        EXPECT_EQ(std::string(buffer.c_str()), c.copied) << c.path << " " << c.size;
    }
}

TEST(SystemSleeper, WakeBeforeSleepEndsTheNextSleepAtOnce)
{
    // Were the wake lost, this test would hang instead of passing.
    SystemSleeper sleeper;
    sleeper.wake();
    sleeper.sleepFor(std::chrono::hours(1));
    // The second wake may come before the sleep starts or while it is underway; either way the
    // sleep must end.
    std::thread waker([&] { sleeper.wake(); });
    sleeper.sleepFor(std::chrono::hours(1));
    waker.join();
}
