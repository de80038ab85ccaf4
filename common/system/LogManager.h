#pragma once
// Logging: every diagnostic of both programs goes through logMessage(), which prints one line to
// standard output (flushed with each line, wherever standard output leads) and, while file logging is on, hands it to the process's LogManager. The
// LogManager appends the lines to its log file from a writer thread once a second, so no caller
// ever waits for the disk. The log file is private to the user (0600), as every file the
// programs write.
//
// A line is the local time "%Y-%m-%d %H:%M:%S", two blanks, the process id, a blank, the thread
// id, a blank, the level character, ": " and the message (printf rules, cut to 2046 characters).
// Levels in use: 'E' error, 'W' warning.

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
class Clock;
class JournalFile;
class Sleeper;
} // namespace platform

// Formats and logs one line. Callable from any thread at any time, before logging is configured
// and while the process ends. Text from outside goes in as a "%s" argument, never as `format`.
void logMessage(const char& level, const char* format, ...) __attribute__((format(printf, 2, 3)));

class LogManager {
public:
    static constexpr std::size_t kQueueLimit = 1000;
    static constexpr std::size_t kMessageLimit = 2046;
    static constexpr int kOpenFailureLimit = 5;
    static constexpr std::chrono::milliseconds kWriterPeriod{1000};
    static constexpr const char* kFileNamePrefix = "velmoralogging";

    // The process's logger. It lives until the process ends, so logMessage() is safe from any
    // static destructor; at exit the writer is stopped and what is pending is written.
    static LogManager& instance();

    // A logger on the system clock that prints to standard output.
    LogManager();
    // A logger on the given time source and wait, printing to `console` (tests).
    LogManager(platform::Clock& clock, platform::Sleeper& sleeper, std::FILE* console);
    virtual ~LogManager();
    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    // logMessage() on this logger.
    void log(char level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void logv(char level, const char* format, std::va_list args) __attribute__((format(printf, 3, 0)));

    // The folder of the log file; "" means the user data folder. Takes effect only until the
    // writer has named the log file at its first batch.
    void setLogDir(std::string dir);

    // Switches file logging on (starting the writer) or off (the writer writes what is pending,
    // then ends; the call returns after that). The current value changes nothing.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_.load(); }

    // The log file's path once the writer has named it; "" before.
    std::string logFilePath() const;

    // One batch of the writer (writer thread only): writes the pending lines to the log file.
    void flush();
    // The writer thread: a batch every second while logging is on, and a last one at the end.
    void writerLoop();

private:
    // Stops the writer after its last batch and closes the file.
    void shutdown();
    // Names the log file at the first batch and makes its writer; none while there is no folder.
    void openLogFile();

    std::unique_ptr<platform::Sleeper> ownSleeper_;
    platform::Clock& clock_;
    platform::Sleeper& sleeper_;
    std::FILE* console_;

    std::atomic<bool> enabled_{false};
    std::unique_ptr<platform::JournalFile> file_; // writer thread only; opened at its first append
    std::deque<std::string> pending_;
    std::thread writer_;
    mutable std::mutex mutex_;      // guards pending_, logDir_ and path_
    std::string path_;
    std::string logDir_;
    int openFailures_ = 0;          // writer thread only
};
