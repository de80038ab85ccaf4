// The executive program across processes, on the driver host's simulated mouse and keyboard:
//  - PressToInjectedInput: the simulator presses the mouse's copy button; timed from the send to
//    the first injected input the executive writes to its journal (here a pipe the timing
//    program reads), over 10,000 presses; p50, p99 and p99.9 in microseconds.
//  - PressFloor: the same three process hops with nothing in between (a socket to a relay, a
//    socket to a second relay, a pipe back), the same bytes on each; run just before the road, it
//    is what this machine's scheduling alone costs, against which the road's figures are read.
//  - IdleExecutive: the executive with both devices and nothing happening for 10 s: the wake-ups
//    per second of each of its threads (its voluntary context switches: each sleep that ends is
//    one), their sum, the forced switches apart (other programs taking the processor from a thread
//    that runs), and its resident memory at the end.
//  - ResumedExecutive: the same executive resumed from sleep 100 times (SIGUSR1, each time once
//    its devices are back from the last one; some nine minutes, $VELMORA_BENCH_RESUMES sets the
//    count): its threads, resident memory and address space before and after.

#include "tools/devicesim/ControlClient.h"

#include "ExecutiveRun.h"
#include "HostProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
constexpr int kPresses = 10000;
constexpr auto kGuard = 30s;

// The machine's load as /proc/loadavg gives it.
std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string line;
    std::getline(file, line);
    return line;
}

double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5)];
}

// The percentiles of the presses' times as counters and as one printed line with the load.
void reportPercentiles(benchmark::State& state, const std::vector<double>& micros, const char* road)
{
    const double p50 = percentile(micros, 0.50);
    const double p99 = percentile(micros, 0.99);
    const double p999 = percentile(micros, 0.999);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["p99.9_us"] = p999;
    state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
    std::printf("%s over %zu presses: p50 %.1f us, p99 %.1f us, p99.9 %.1f us; load %s\n", road, micros.size(), p50,
                p99, p999, loadAverage().c_str());
}

// A private folder with the runtime and data folders, the host and the executive, the journal
// as a pipe; everything ends and is removed with it.
class Rig {
public:
    Rig()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder_ = pattern;
        const std::string runtime = folder_ + "/runtime";
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
        ::setenv("HOME", folder_.c_str(), 1);
        const std::string journal = folder_ + "/journal";
        ::mkfifo(journal.c_str(), 0600);
        ::setenv("VELMORA_INPUT_JOURNAL", journal.c_str(), 1);
        journal_ = ::open(journal.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        host_ = std::make_unique<devicesim::HostProcess>(VELMORA_DRIVER_HOST, VELMORA_SHELL_TEST_DATA "/devices.json",
                                                         runtime + "/vlmbus", runtime + "/vlmsim");
        if (!host_->ready() || simulator_.connect(runtime + "/vlmsim") != 0)
            return;
        executive_ = std::make_unique<executiverun::ExecutiveRun>(VELMORA_EXECUTIVE, "/dev/null");
        if (!executiverun::waitUntilServing(runtime + "/vlmlisten", kGuard))
            return;
        // Ready once the mouse's driver reports the copy button (its reader applied the profile)
        // and the keyboard has a client.
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        while (std::chrono::steady_clock::now() < deadline) {
            if (holds("config mouse", "client active") && holds("config keyboard", "client active")) {
                ready_ = journal_ >= 0;
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    ~Rig()
    {
        executive_.reset();
        host_.reset();
        if (journal_ >= 0)
            ::close(journal_);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    bool ready() const { return ready_; }
    pid_t executivePid() const { return executive_ ? executive_->pid() : -1; }
    // Whether the driver host's answer to `command` holds `line`.
    bool holds(const std::string& command, const std::string& line)
    {
        const devicesim::Answer answer = simulator_.execute(command);
        return answer.ok && std::find(answer.lines.begin(), answer.lines.end(), line) != answer.lines.end();
    }
    devicesim::ControlClient& simulator() { return simulator_; }

    // Waits for journal bytes and reads what is there; the number of lines read (0 on time-out).
    std::size_t readJournal(std::chrono::milliseconds guard)
    {
        pollfd fd {journal_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(guard.count())) <= 0)
            return 0;
        char buffer[4096];
        const ssize_t n = ::read(journal_, buffer, sizeof buffer);
        return n <= 0 ? 0 : static_cast<std::size_t>(std::count(buffer, buffer + n, '\n'));
    }

private:
    std::string folder_;
    int journal_ = -1;
    std::unique_ptr<devicesim::HostProcess> host_;
    devicesim::ControlClient simulator_;
    std::unique_ptr<executiverun::ExecutiveRun> executive_;
    bool ready_ = false;
};

void PressToInjectedInput(benchmark::State& state)
{
    Rig rig;
    if (!rig.ready()) {
        state.SkipWithError("the driver host or the executive did not start");
        return;
    }
    std::vector<double> micros;
    micros.reserve(kPresses);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kPresses; ++i) {
            // The copy button: Ctrl+C, four inputs, on the press.
            const auto start = std::chrono::steady_clock::now();
            rig.simulator().send("press mouse 5");
            std::size_t lines = rig.readJournal(5000ms);
            const auto end = std::chrono::steady_clock::now();
            while (lines > 0 && lines < 4) {
                const std::size_t more = rig.readJournal(5000ms);
                lines = more == 0 ? 0 : lines + more;
            }
            if (lines != 4 || !rig.simulator().readAnswer().ok || !rig.simulator().execute("release mouse 5").ok) {
                state.SkipWithError("a press did not reach the journal");
                return;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    reportPercentiles(state, micros, "simulator -> host -> executive -> journal");
}

// Reads until `size` bytes came or the stream ended; false at the end.
bool receiveAll(int fd, std::uint8_t* buffer, std::size_t size)
{
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void PressFloor(benchmark::State& state)
{
    // The road's messages: the simulator's line, the host's record to the executive (77 bytes on
    // the bus), the first injected batch's journal line (36 bytes).
    constexpr std::size_t kLine = 14;
    constexpr std::size_t kRecord = 77;
    constexpr std::size_t kJournal = 36;
    int toHost[2];
    int toExecutive[2];
    int journal[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toHost) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, toExecutive) != 0 || ::pipe2(journal, O_CLOEXEC) != 0) {
        state.SkipWithError("no sockets");
        return;
    }
    // Closing the benchmark's ends stops the relays (each reads the end of its stream).
    const auto closeOwnEnds = [&] {
        for (const int fd : {toHost[0], toHost[1], toExecutive[0], toExecutive[1], journal[0], journal[1]})
            if (fd >= 0)
                ::close(fd);
    };
    // Each relay waits as its counterpart on the road does: the host polls its control connection
    // and then receives, the executive's reader blocks in its receive.
    const pid_t host = ::fork();
    if (host < 0) {
        closeOwnEnds();
        state.SkipWithError("no relay process");
        return;
    }
    if (host == 0) {
        for (const int unused : {toHost[0], toExecutive[1], journal[0], journal[1]})
            ::close(unused);
        std::uint8_t line[kLine];
        const std::uint8_t record[kRecord] = {};
        for (;;) {
            pollfd entry {toHost[1], POLLIN, 0};
            ::poll(&entry, 1, -1);
            if (!receiveAll(toHost[1], line, sizeof line))
                ::_exit(0);
            ::send(toExecutive[0], record, sizeof record, MSG_NOSIGNAL);
        }
    }
    const pid_t executive = ::fork();
    if (executive < 0) {
        closeOwnEnds();
        ::waitpid(host, nullptr, 0);
        state.SkipWithError("no relay process");
        return;
    }
    if (executive == 0) {
        for (const int unused : {toHost[0], toHost[1], toExecutive[0], journal[0]})
            ::close(unused);
        std::uint8_t record[kRecord];
        const char line[kJournal + 1] = "input key 0x11 down scan 0x1d flag 0";
        for (;;) {
            if (!receiveAll(toExecutive[1], record, sizeof record))
                ::_exit(0);
            if (::write(journal[1], line, kJournal) != static_cast<ssize_t>(kJournal))
                ::_exit(0);
        }
    }
    for (int* fd : {&toHost[1], &toExecutive[0], &toExecutive[1], &journal[1]}) {
        ::close(*fd);
        *fd = -1;
    }
    std::vector<double> micros;
    micros.reserve(kPresses);
    for (auto _ : state) {
        const char line[kLine + 1] = "press mouse 5\n";
        std::uint8_t buffer[kJournal];
        for (int i = 0; i < kPresses; ++i) {
            const auto start = std::chrono::steady_clock::now();
            ::send(toHost[0], line, kLine, MSG_NOSIGNAL);
            pollfd entry {journal[0], POLLIN, 0};
            ::poll(&entry, 1, -1);
            if (!receiveAll(journal[0], buffer, sizeof buffer)) {
                state.SkipWithError("a relay ended");
                break;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    closeOwnEnds();
    ::waitpid(host, nullptr, 0);
    ::waitpid(executive, nullptr, 0);
    if (micros.empty())
        return;
    reportPercentiles(state, micros, "floor (the same three hops, nothing in between)");
}

struct Switches {
    long voluntary = 0; // the thread went to sleep (and was woken since)
    long forced = 0;    // the processor was taken from it while it ran
};

// Context switches of each thread of `pid`, by thread id.
std::map<int, Switches> switchesByThread(pid_t pid)
{
    std::map<int, Switches> switches;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (dir == nullptr)
        return switches;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream status(tasks + "/" + entry->d_name + "/status");
        Switches counts;
        for (std::string line; std::getline(status, line);) {
            const long value = std::atol(line.substr(line.find(':') + 1).c_str());
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                counts.voluntary = value;
            else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                counts.forced = value;
        }
        switches[std::atoi(entry->d_name)] = counts;
    }
    ::closedir(dir);
    return switches;
}

long statusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.substr(field.size() + 1).c_str());
    return -1;
}

void IdleExecutive(benchmark::State& state)
{
    Rig rig;
    if (!rig.ready()) {
        state.SkipWithError("the driver host or the executive did not start");
        return;
    }
    const pid_t pid = rig.executivePid();
    constexpr auto kIdle = 10s;
    for (auto _ : state) {
        std::this_thread::sleep_for(1s); // start-up settles
        const std::map<int, Switches> before = switchesByThread(pid);
        std::this_thread::sleep_for(kIdle);
        const std::map<int, Switches> after = switchesByThread(pid);
        const double seconds = std::chrono::duration<double>(kIdle).count();
        double total = 0;
        double forced = 0;
        std::ostringstream perThread;
        std::vector<double> rates;
        for (const auto& [tid, counts] : after) {
            const auto earlier = before.find(tid);
            const Switches start = earlier == before.end() ? Switches{} : earlier->second;
            const double rate = static_cast<double>(counts.voluntary - start.voluntary) / seconds;
            rates.push_back(rate);
            total += rate;
            forced += static_cast<double>(counts.forced - start.forced) / seconds;
        }
        std::sort(rates.rbegin(), rates.rend());
        for (const double rate : rates)
            perThread << " " << rate;
        state.counters["wakeups_per_s"] = total;
        state.counters["forced_per_s"] = forced;
        state.counters["threads"] = static_cast<double>(after.size());
        state.counters["rss_kb"] = static_cast<double>(statusKilobytes(pid, "VmRSS"));
        std::printf("idle executive with two devices over 10 s: %.1f wake-ups/s in all, per thread:%s (forced "
                    "switches besides: %.1f/s); RSS %ld kB, peak %ld kB; load %s\n",
                    total, perThread.str().c_str(), forced, statusKilobytes(pid, "VmRSS"), statusKilobytes(pid, "VmHWM"),
                    loadAverage().c_str());
    }
}

// Waits until `condition` holds; false after the guard.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kGuard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::size_t threadsOf(pid_t pid)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        ++count;
    return count;
}

void ResumedExecutive(benchmark::State& state)
{
    Rig rig;
    if (!rig.ready()) {
        state.SkipWithError("the driver host or the executive did not start");
        return;
    }
    const pid_t pid = rig.executivePid();
    const char* count = std::getenv("VELMORA_BENCH_RESUMES");
    const int resumes = count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 100;
    const auto bothActive = [&] { return rig.holds("config mouse", "client active") && rig.holds("config keyboard", "client active"); };
    for (auto _ : state) {
        std::this_thread::sleep_for(1s); // start-up settles
        const std::size_t threadsBefore = threadsOf(pid);
        const long rssBefore = statusKilobytes(pid, "VmRSS");
        const long sizeBefore = statusKilobytes(pid, "VmSize");
        for (int i = 0; i < resumes; ++i) {
            ::kill(pid, SIGUSR1);
            // Dropped (the mouse's driver has no client), then back (5 s later).
            if (!waitFor([&] { return rig.holds("config mouse", "client inactive"); }) || !waitFor(bothActive)) {
                state.SkipWithError("the devices did not come back after a resume");
                return;
            }
        }
        std::this_thread::sleep_for(1s);
        const std::size_t threadsAfter = threadsOf(pid);
        const long rssAfter = statusKilobytes(pid, "VmRSS");
        const long sizeAfter = statusKilobytes(pid, "VmSize");
        state.counters["threads_before"] = static_cast<double>(threadsBefore);
        state.counters["threads_after"] = static_cast<double>(threadsAfter);
        state.counters["rss_growth_kb"] = static_cast<double>(rssAfter - rssBefore);
        std::printf("executive resumed %d times: threads %zu before, %zu after; RSS %ld kB before, %ld kB after (%+ld "
                    "kB); address space %ld kB before, %ld kB after; load %s\n",
                    resumes, threadsBefore, threadsAfter, rssBefore, rssAfter, rssAfter - rssBefore, sizeBefore,
                    sizeAfter, loadAverage().c_str());
    }
}

} // namespace

BENCHMARK(PressFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PressToInjectedInput)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleExecutive)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ResumedExecutive)->Iterations(1)->Unit(benchmark::kMillisecond);
