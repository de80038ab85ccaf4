// Stands in for the firmware tools the configuration program starts to flash a device (the
// serial-port uploader, the USB-serial package tool and the USB firmware-update tool). It writes
// nothing to any device: each run appends its command line to a journal, prints scripted output
// and ends as scripted. Tests copy it to each tool's path in a program folder of their own.
//
// Environment:
//   VELMORA_FLASH_JOURNAL  the journal (an absolute path); else "flash-tools.log" in the runtime
//                          folder. Each run appends one line: its program path and arguments
//                          (quoted where they hold blanks or quotes, as in the other journals).
//   VELMORA_FLASH_OUTPUT   written to standard output as it is (unset: one line saying that
//                          nothing was flashed).
//   VELMORA_FLASH_EXIT     the ends of successive runs, separated by blanks: an exit status, or
//                          "crash" to be killed by a signal. A run's number is the number of lines
//                          the journal held before it; the last entry serves every later run.
//                          Unset: 0.
//   VELMORA_FLASH_HOLD     a file (an absolute path): the run prints its output, then waits until
//                          that file exists (or its parent process has gone, or 10 minutes passed)
//                          before it ends.
#include "platform/files/JournalFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kJournalVariable = "VELMORA_FLASH_JOURNAL";
constexpr const char* kJournalFileName = "flash-tools.log";

std::size_t linesIn(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return static_cast<std::size_t>(
        std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// This run's entry of VELMORA_FLASH_EXIT; "0" when there is none.
std::string scriptedEnd(std::size_t run)
{
    const char* script = std::getenv("VELMORA_FLASH_EXIT");
    std::vector<std::string> ends;
    std::istringstream words(script != nullptr ? script : "");
    for (std::string word; words >> word;)
        ends.push_back(word);
    if (ends.empty())
        return "0";
    return ends[std::min(run, ends.size() - 1)];
}

void holdUntilReleased()
{
    const char* file = std::getenv("VELMORA_FLASH_HOLD");
    if (file == nullptr || file[0] != '/')
        return;
    const pid_t parent = ::getppid();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    struct stat st {};
    while (::stat(file, &st) != 0 && ::getppid() == parent && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
        platform::appendJournalArgument(line, argv[i]);
    line.erase(0, 1); // the blank before the program
    line += '\n';

    const std::string journalPath = platform::journalPath(kJournalVariable, kJournalFileName);
    const std::size_t run = journalPath.empty() ? 0 : linesIn(journalPath);
    platform::JournalFile journal(journalPath, "the firmware tools' journal", [](char, const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
    });
    journal.append(line);

    const char* output = std::getenv("VELMORA_FLASH_OUTPUT");
    std::fputs(output != nullptr ? output : "Firmware tool stand-in: nothing was written to the device.\n", stdout);
    std::fflush(stdout);

    holdUntilReleased();

    const std::string end = scriptedEnd(run);
    if (end == "crash")
        std::raise(SIGKILL);
    return std::atoi(end.c_str());
}
