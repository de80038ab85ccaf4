#pragma once
// Test helpers: a private temporary folder and scoped environment variables.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace testsupport {

// A fresh folder below $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Path of a name inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes `content` byte for byte to `name` inside the folder (parents created); returns its path.
    std::filesystem::path write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes; empty when it cannot be opened.
std::string readFile(const std::filesystem::path& path);

// Sets (or, with nullopt, unsets) an environment variable and restores the old value on destruction.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Whether `condition` becomes true within 20 s, looked at every few milliseconds: for what a
// test cannot be told of (a process ending, a transfer stopping).
template <typename Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Folder of the test fixtures of the test program's own subsystem ($VELMORA_TEST_DATA).
std::filesystem::path testDataDir();

} // namespace testsupport
