#include "common/system/LogManager.h"

#include "common/system/DataFolders.h"
#include "platform/files/JournalFile.h"
#include "platform/process/ProcessIds.h"
#include "platform/time/Clock.h"
#include "platform/time/Sleeper.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace {

std::tm localTime(std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// "2026-12-13 23:45:01", the time stamp of a line.
std::string lineTime(std::chrono::system_clock::time_point when)
{
    const std::tm local = localTime(when);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local));
}

// "_20261213234501.log", the end of the log file's name.
std::string fileNameTime(std::chrono::system_clock::time_point when)
{
    const std::tm local = localTime(when);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, "_%Y%m%d%H%M%S.log", &local));
}

// The file holds the bytes the Windows build writes in text mode: every line feed as CR LF.
void appendForFile(std::string& batch, const std::string& line)
{
    for (const char c : line) {
        if (c == '\n')
            batch += '\r';
        batch += c;
    }
    batch += "\r\n";
}

} // namespace

void logMessage(const char& level, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    LogManager::instance().logv(level, format, args);
    va_end(args);
}

LogManager& LogManager::instance()
{
    // Never destroyed: logMessage() stays safe in static destructors and on threads that outlive
    // main(). The exit handler writes what is pending and closes the file.
    static LogManager* const manager = [] {
        auto* m = new LogManager();
        std::atexit([] { LogManager::instance().shutdown(); });
        return m;
    }();
    return *manager;
}

LogManager::LogManager()
    : ownSleeper_(std::make_unique<platform::SystemSleeper>())
    , clock_(platform::systemClock())
    , sleeper_(*ownSleeper_)
    , console_(stdout)
{
}

LogManager::LogManager(platform::Clock& clock, platform::Sleeper& sleeper, std::FILE* console)
    : clock_(clock)
    , sleeper_(sleeper)
    , console_(console)
{
}

LogManager::~LogManager()
{
    shutdown();
}

void LogManager::shutdown()
{
    enabled_ = false;
    sleeper_.wake();
    if (writer_.joinable() && writer_.get_id() != std::this_thread::get_id())
        writer_.join();
    file_.reset();
}

void LogManager::log(char level, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    logv(level, format, args);
    va_end(args);
}

void LogManager::logv(char level, const char* format, std::va_list args)
{
    char message[kMessageLimit + 2];
    if (format == nullptr || std::vsnprintf(message, kMessageLimit + 1, format, args) < 0)
        message[0] = '\0';
    // Every line ends in one line feed of its own: a message's own line ends would print empty
    // lines after it.
    std::size_t length = std::strlen(message);
    while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r'))
        message[--length] = '\0';

    std::string line = lineTime(clock_.now());
    line += "  ";
    line += std::to_string(platform::currentProcessId());
    line += ' ';
    line += std::to_string(platform::currentThreadId());
    line += ' ';
    line += level;
    line += ": ";
    line += message;

    // Line by line, also when standard output is a file or a pipe (fully buffered then): a log
    // read while the program runs, or after it was killed, holds every line written so far.
    std::fprintf(console_, "%s\n", line.c_str());
    std::fflush(console_);

    if (enabled_.load(std::memory_order_relaxed)) {
        std::lock_guard lock(mutex_);
        if (pending_.size() < kQueueLimit)
            pending_.push_back(std::move(line));
    }
}

void LogManager::setLogDir(std::string dir)
{
    std::lock_guard lock(mutex_);
    logDir_ = std::move(dir);
}

std::string LogManager::logFilePath() const
{
    std::lock_guard lock(mutex_);
    return path_;
}

void LogManager::setEnabled(bool on)
{
    if (on == enabled_.load())
        return;
    if (on) {
        // A writer that ended by itself (failure limit) is still to be joined.
        if (writer_.joinable())
            writer_.join();
        openFailures_ = 0;
        enabled_ = true;
        try {
            writer_ = std::thread(&LogManager::writerLoop, this);
        } catch (const std::system_error& e) {
            enabled_ = false;
            log('E', "Cannot start the log writer: %s", e.what());
        }
    } else {
        enabled_ = false;
        sleeper_.wake();
        if (writer_.joinable())
            writer_.join();
    }
}

void LogManager::writerLoop()
{
    while (enabled_.load()) {
        flush();
        sleeper_.sleepFor(kWriterPeriod);
    }
    flush();
}

void LogManager::openLogFile()
{
    std::string path;
    {
        std::lock_guard lock(mutex_);
        if (path_.empty()) {
            if (logDir_.empty())
                logDir_ = userDataDir();
            // With no folder to log into (the user folder is unset), nothing is opened.
            if (!logDir_.empty())
                path_ = logDir_ + "/" + kFileNamePrefix + fileNameTime(clock_.now());
        }
        path = path_;
    }
    // Appending (O_APPEND) lets another process of the system log into the same file; it is made
    // 0600 and its handle is not inherited by the programs the process starts.
    if (!path.empty())
        file_ = std::make_unique<platform::JournalFile>(path, "the log file");
}

void LogManager::flush()
{
    std::deque<std::string> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(pending_);
    }
    if (taken.empty())
        return;

    std::string batch;
    for (const std::string& line : taken)
        appendForFile(batch, line);
    if (!file_)
        openLogFile();
    // One write per batch: lines of two processes appending to one file never mix. A file that
    // cannot be opened or written is opened afresh at the next batch, so logging recovers once
    // the cause has gone.
    if (!file_ || file_->append(batch) != batch.size()) {
        file_.reset();
        if (++openFailures_ > kOpenFailureLimit)
            enabled_ = false;
    }
}
