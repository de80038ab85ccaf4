#pragma once
// Benchmark helper: a private folder below $TMPDIR (or /tmp), removed with its content at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace benchsupport {

class BenchFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    BenchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmora-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no folder for the benchmark: mkdtemp failed");
        path_ = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Writes `name` with `size` bytes (a whole number of MiB) of a repeating pattern that no
    // compression or deduplication shortens much; returns its path.
    std::string writePatternFile(const std::string& name, std::size_t size) const
    {
        const std::string path = *this / name;
        std::ofstream out(path, std::ios::binary);
        std::string block(1024 * 1024, '\0');
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 131 + 7);
        for (std::size_t written = 0; written < size; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        return path;
    }

private:
    std::filesystem::path path_;
};

} // namespace benchsupport
