// The configuration program as its user meets it: `velmoraUi` started on a virtual 1920 × 1080 X
// display of its own, with the driver host's simulated devices and the executive running as
// scripts/run.sh starts them, in a private home and runtime folder kept across the starts (as a
// user's are). For the renderer the program chooses itself, then forced to Qt Quick's software
// renderer and to OpenGL:
//   - ten starts: the time from the process's start to the main window's first frame on the
//     screen, median and range, with where it went (libraries loaded, application object, root
//     view created, event loop started); the first start of the run, with empty caches, apart;
//   - resident memory 5 s after the first frame: VmRSS, and from smaps_rollup the private memory
//     (clean and dirty; pages of a library only this process maps count as private, so the figure
//     moves with what else runs) and the dirty part of it, which is the program's own;
//   - the same after every pop-up window and page was opened and closed once, and the growth
//     over 30 more open/close cycles of all of them;
//   - a fresh start's memory through five resumes of the executive (SIGUSR1: every device is
//     dropped and found again 5 s later), 5 s after the program counts all its devices again.
// The program is watched, not changed: libvelmora_program_watch.so is preloaded into it, reports
// those moments and walks the windows through the main window's own functions (ProgramWatch.cpp).
// Each figure is printed with the machine's load (/proc/loadavg). Targets: first frame within
// 0.5 s, 120 MB resident after the start, 150 MB after every window was opened, no growth; over
// the resumes, within 10 MB of the start and under those 150 MB.
//
//   ui_program_bench [--starts N] [--cycles N] [--resumes N] [--backend auto|software|opengl]
//   (all three renderers by default; --resumes 0 leaves the resumes out)
//   Google Benchmark's --benchmark_filter=REGEX runs it only when REGEX matches "ProgramStart".

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

#ifndef VELMORA_BENCH_PROGRAM_DIR
#define VELMORA_BENCH_PROGRAM_DIR ""
#endif
#ifndef VELMORA_BENCH_DRIVER_HOST
#define VELMORA_BENCH_DRIVER_HOST ""
#endif
#ifndef VELMORA_BENCH_DEVICE_SIM
#define VELMORA_BENCH_DEVICE_SIM ""
#endif
#ifndef VELMORA_BENCH_DEVICES
#define VELMORA_BENCH_DEVICES ""
#endif
#ifndef VELMORA_BENCH_WATCH_LIBRARY
#define VELMORA_BENCH_WATCH_LIBRARY ""
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string setting(const char* name, const char* builtIn)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : builtIn;
}

long long monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string line;
    std::getline(file, line);
    return "load " + line;
}

// A child process; ended with SIGTERM (then SIGKILL after 10 s) when it goes out of scope.
class Child {
public:
    Child() = default;
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool withInput = false,
          const std::string& output = "/dev/null", int extraFd = -1)
    {
        int input[2] = {-1, -1};
        if (withInput && ::pipe2(input, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (withInput) {
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            posix_spawn_file_actions_addclose(&actions, input[1]);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (extraFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        startedAt_ = monotonicNanoseconds();
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (withInput) {
            ::close(input[0]);
            input_ = input[1];
        }
    }
    Child(Child&& other) noexcept { *this = std::move(other); }
    Child& operator=(Child&& other) noexcept
    {
        std::swap(pid_, other.pid_);
        std::swap(input_, other.input_);
        std::swap(startedAt_, other.startedAt_);
        return *this;
    }
    ~Child() { stop(); }

    pid_t pid() const { return pid_; }
    long long startedAt() const { return startedAt_; }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void send(const std::string& line) const
    {
        if (input_ >= 0 && ::write(input_, line.data(), line.size()) < 0)
            std::perror("write");
    }
    void stop()
    {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 1000; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    long long startedAt_ = 0;
};

// Runs a program to its end; true on exit status 0.
bool runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    Child child(argv, env);
    if (child.pid() <= 0)
        return false;
    int status = 0;
    ::waitpid(child.pid(), &status, 0);
    Child ended = std::move(child); // nothing left to stop
    (void)ended;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The events of a watch report: name -> time (ns).
std::map<std::string, long long> readReport(const std::string& path)
{
    std::map<std::string, long long> events;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const auto blank = line.rfind(' ');
        if (blank != std::string::npos)
            events[line.substr(0, blank)] = std::atoll(line.c_str() + blank + 1);
    }
    return events;
}

// The end of a log, for a failure's message.
void showLog(const fs::path& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    std::fprintf(stderr, "--- %s\n", path.c_str());
    for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
        std::fprintf(stderr, "%s\n", lines[i].c_str());
}

std::optional<long long> waitForEvent(const std::string& path, const std::string& event, const Child& child,
                                      std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const auto events = readReport(path);
        if (auto it = events.find(event); it != events.end())
            return it->second;
        if (!child.running())
            return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
}

struct Memory {
    double rssMB = 0;
    double privateMB = 0;
    double dirtyMB = 0;
};

Memory memoryOf(pid_t pid)
{
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            memory.rssMB = std::atof(line.c_str() + 6) / 1024.0;
    }
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    while (std::getline(rollup, line)) {
        const bool dirty = line.rfind("Private_Dirty:", 0) == 0;
        if (dirty || line.rfind("Private_Clean:", 0) == 0)
            memory.privateMB += std::atof(line.c_str() + line.find(':') + 1) / 1024.0;
        if (dirty)
            memory.dirtyMB += std::atof(line.c_str() + line.find(':') + 1) / 1024.0;
    }
    return memory;
}

// The CPU time all the process's threads have used so far, in ms (10 ms steps).
double cpuMilliseconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // After the command name in parentheses: state is field 3, utime 14 and stime 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14)
            ticks += std::atoll(field.c_str());
    }
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string spread(const std::vector<double>& values, const char* unit, int decimals = 0)
{
    if (values.empty())
        return "none";
    char text[160];
    std::snprintf(text, sizeof text, "median %.*f %s, range %.*f-%.*f", decimals, median(values), unit, decimals,
                  *std::min_element(values.begin(), values.end()), decimals,
                  *std::max_element(values.begin(), values.end()));
    return text;
}

std::string memoryText(const Memory& m)
{
    char text[128];
    std::snprintf(text, sizeof text, "VmRSS %.1f MB, private %.1f MB (dirty %.1f MB)", m.rssMB, m.privateMB,
                  m.dirtyMB);
    return text;
}

struct Rig {
    fs::path work;
    std::vector<std::string> env;
    std::string programDir;
    std::string watchLibrary;
    Child display;
    Child host;
    Child executive;

    bool start()
    {
        programDir = setting("VELMORA_BENCH_PROGRAM_DIR", VELMORA_BENCH_PROGRAM_DIR);
        watchLibrary = setting("VELMORA_BENCH_WATCH_LIBRARY", VELMORA_BENCH_WATCH_LIBRARY);
        const std::string hostProgram = setting("VELMORA_BENCH_DRIVER_HOST", VELMORA_BENCH_DRIVER_HOST);
        const std::string sim = setting("VELMORA_BENCH_DEVICE_SIM", VELMORA_BENCH_DEVICE_SIM);
        const std::string devices = setting("VELMORA_BENCH_DEVICES", VELMORA_BENCH_DEVICES);

        std::string pattern = (fs::temp_directory_path() / "velmora-ui-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        work = pattern;
        for (const char* folder : {"home", "runtime", "data", "config", "cache", "tmp"})
            fs::create_directories(work / folder);
        fs::permissions(work / "runtime", fs::perms::owner_all, fs::perm_options::replace);

        // The environment of every program started here: this one's, in private folders.
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            static const std::regex replaced("^(HOME|XDG_[A-Z_]+|TMPDIR|DISPLAY|XAUTHORITY|WAYLAND_DISPLAY|QT_[A-Z_]+|LD_PRELOAD|VELMORA_WATCH_[A-Z_]+)=.*");
            if (!std::regex_match(entry, replaced))
                env.push_back(entry);
        }
        env.push_back("HOME=" + (work / "home").string());
        env.push_back("XDG_RUNTIME_DIR=" + (work / "runtime").string());
        env.push_back("XDG_DATA_HOME=" + (work / "data").string());
        env.push_back("XDG_CONFIG_HOME=" + (work / "config").string());
        env.push_back("XDG_CACHE_HOME=" + (work / "cache").string());
        env.push_back("TMPDIR=" + (work / "tmp").string());

        // The display: the server writes its number to fd 3 once it accepts clients; only holders
        // of the cookie may connect.
        const std::string authority = (work / "Xauthority").string();
        char cookie[33] = {};
        std::FILE* random = std::fopen("/dev/urandom", "rb");
        unsigned char bytes[16] = {};
        if (random == nullptr || std::fread(bytes, 1, sizeof bytes, random) != sizeof bytes)
            return false;
        std::fclose(random);
        for (int i = 0; i < 16; ++i)
            std::snprintf(cookie + 2 * i, 3, "%02x", bytes[i]);
        std::ofstream(authority).close();
        env.push_back("XAUTHORITY=" + authority);
        int number[2];
        if (::pipe2(number, O_CLOEXEC) != 0)
            return false;
        display = Child({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                         "-noreset", "-br", "-auth", authority},
                        env, false, (work / "xvfb.log").string(), number[1]);
        ::close(number[1]);
        std::string displayNumber;
        char c;
        while (::read(number[0], &c, 1) == 1 && c != '\n')
            displayNumber += c;
        ::close(number[0]);
        if (displayNumber.empty()) {
            std::fprintf(stderr, "the virtual display did not start (%s)\n", (work / "xvfb.log").c_str());
            return false;
        }
        if (!runToEnd({"/usr/bin/xauth", "-f", authority, "add", ":" + displayNumber, ".", cookie}, env))
            return false;
        env.push_back("DISPLAY=:" + displayNumber);

        // The simulated devices and the executive, as the run command starts them.
        host = Child({hostProgram, "--devices", devices}, env, false, (work / "host.log").string());
        bool published = false;
        for (int i = 0; i < 100 && !published; ++i) {
            published = runToEnd({sim, "list"}, env);
            if (!published)
                std::this_thread::sleep_for(100ms);
        }
        if (!published) {
            std::fprintf(stderr, "the driver host published no devices (%s)\n", (work / "host.log").c_str());
            return false;
        }
        executive = Child({programDir + "/VelmoraLabsExecutive2"}, env, false, (work / "executive.log").string());
        for (int i = 0; i < 100 && !fs::exists(work / "runtime" / "vlmlisten"); ++i)
            std::this_thread::sleep_for(100ms);
        if (!fs::exists(work / "runtime" / "vlmlisten")) {
            std::fprintf(stderr, "the executive does not serve (%s)\n", (work / "executive.log").c_str());
            return false;
        }
        return true;
    }

    ~Rig()
    {
        executive.stop();
        host.stop();
        display.stop();
        if (!work.empty()) {
            std::error_code ec;
            fs::remove_all(work, ec);
        }
    }

    // The program with the watch; `backend` "auto" leaves the renderer to the program.
    Child startProgram(const std::string& backend, const std::string& report, bool walk)
    {
        std::vector<std::string> programEnv = env;
        programEnv.push_back("LD_PRELOAD=" + watchLibrary);
        programEnv.push_back("VELMORA_WATCH_REPORT=" + report);
        if (walk)
            programEnv.push_back("VELMORA_WATCH_WALK=1");
        if (backend == "software")
            programEnv.push_back("QT_QUICK_BACKEND=software");
        else if (backend == "opengl")
            programEnv.push_back("QSG_RHI_BACKEND=opengl");
        std::error_code ec;
        fs::remove(report, ec);
        return Child({programDir + "/velmoraUi"}, programEnv, walk, (work / "program.log").string());
    }
};

// The number of connected devices the program counted last, and when ({-1, 0} before any).
std::pair<int, long long> lastConnected(const std::map<std::string, long long>& events)
{
    std::pair<int, long long> last {-1, 0};
    for (const auto& [event, at] : events) {
        if (event.rfind("connected ", 0) == 0 && at > last.second)
            last = {std::atoi(event.c_str() + 10), at};
    }
    return last;
}

// Waits until the program has counted no device after `since`, then `count` devices again.
bool waitForReturn(const std::string& path, const Child& program, long long since, int count,
                   std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && program.running()) {
        const auto events = readReport(path);
        const auto none = events.find("connected 0");
        const auto all = events.find("connected " + std::to_string(count));
        if (none != events.end() && none->second > since && all != events.end() && all->second > none->second)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Waits for the program's first frame: its time, or none (the program's log shown).
std::optional<long long> waitForFirstFrame(const Rig& rig, const std::string& report, const Child& program)
{
    const auto frame = waitForEvent(report, "first-frame", program, 120s);
    if (!frame) {
        std::fprintf(stderr, "no first frame\n");
        showLog(rig.work / "program.log");
    }
    return frame;
}

struct StartFigures {
    double firstFrameMs = 0;
    double loadedMs = 0;
    double applicationMs = 0;
    double windowMs = 0;
    double loopMs = 0;
    double exposedMs = 0;
    double cpuMs = 0;
    Memory memory;
};

std::optional<StartFigures> oneStart(Rig& rig, const std::string& backend, int index)
{
    const std::string report = (rig.work / ("start-" + std::to_string(index))).string();
    Child program = rig.startProgram(backend, report, false);
    const auto frame = waitForFirstFrame(rig, report, program);
    if (!frame)
        return std::nullopt;
    const double cpu = cpuMilliseconds(program.pid());
    const auto events = readReport(report);
    auto since = [&](const char* event) {
        auto it = events.find(event);
        return it == events.end() ? 0.0 : (it->second - program.startedAt()) / 1e6;
    };
    StartFigures figures;
    figures.firstFrameMs = (*frame - program.startedAt()) / 1e6;
    figures.loadedMs = since("loaded");
    figures.applicationMs = since("application");
    figures.windowMs = since("root-loaded");
    figures.loopMs = since("event-loop");
    figures.exposedMs = since("exposed");
    figures.cpuMs = cpu;
    std::this_thread::sleep_for(5s);
    if (!program.running()) {
        std::fprintf(stderr, "the program ended by itself\n");
        showLog(rig.work / "program.log");
        return std::nullopt;
    }
    figures.memory = memoryOf(program.pid());
    return figures;
}

// A fresh start through `resumes` resumes of the executive: the program's memory 5 s after its
// first frame, and 5 s after each resume's devices were all counted again.
bool measureResumes(Rig& rig, const std::string& backend, int resumes)
{
    const std::string report = (rig.work / "resumes").string();
    Child program = rig.startProgram(backend, report, false);
    if (!waitForFirstFrame(rig, report, program))
        return false;
    std::this_thread::sleep_for(5s);
    const int devices = lastConnected(readReport(report)).first;
    if (devices <= 0) {
        std::fprintf(stderr, "the program counts no connected device\n");
        showLog(rig.work / "program.log");
        return false;
    }
    const Memory before = memoryOf(program.pid());
    std::printf("%d resumes of the executive, %d devices dropped and found again each time; before: %s  [%s]\n",
                resumes, devices, memoryText(before).c_str(), loadAverage().c_str());
    double lowest = before.rssMB;
    double highest = before.rssMB;
    for (int i = 1; i <= resumes; ++i) {
        const long long sent = monotonicNanoseconds();
        ::kill(rig.executive.pid(), SIGUSR1);
        if (!waitForReturn(report, program, sent, devices, 120s)) {
            std::fprintf(stderr, "the devices did not come back after resume %d\n", i);
            showLog(rig.work / "program.log");
            showLog(rig.work / "executive.log");
            return false;
        }
        const double returnedMs = (lastConnected(readReport(report)).second - sent) / 1e6;
        std::this_thread::sleep_for(5s);
        const Memory after = memoryOf(program.pid());
        lowest = std::min(lowest, after.rssMB);
        highest = std::max(highest, after.rssMB);
        std::printf("  resume %d (devices back after %.0f ms): %s (%+.1f MB VmRSS)  [%s]\n", i, returnedMs,
                    memoryText(after).c_str(), after.rssMB - before.rssMB, loadAverage().c_str());
    }
    std::printf("over %d resumes: VmRSS %.1f-%.1f MB, at most %+.1f MB from the start (target: within 10 MB, "
                "under 150 MB)\n", resumes, lowest, highest, highest - before.rssMB);
    return true;
}

bool measureBackend(Rig& rig, const std::string& backend, int starts, int cycles, int resumes, bool firstOfRun)
{
    std::printf("-- renderer: %s\n", backend == "auto" ? "the program's choice" : backend == "software"
                ? "software (QT_QUICK_BACKEND=software)" : "OpenGL (QSG_RHI_BACKEND=opengl)");

    // The run's first start finds the program's caches (fonts, shaders) empty.
    const auto cold = oneStart(rig, backend, 0);
    if (!cold)
        return false;
    std::printf("%s: first frame %.0f ms; %s  [%s]\n", firstOfRun ? "first start (empty caches)" : "first start",
                cold->firstFrameMs, memoryText(cold->memory).c_str(), loadAverage().c_str());

    std::vector<double> frame, loaded, application, window, loop, exposed, cpu, rss, priv, dirty;
    for (int i = 1; i <= starts; ++i) {
        const auto figures = oneStart(rig, backend, i);
        if (!figures)
            return false;
        frame.push_back(figures->firstFrameMs);
        loaded.push_back(figures->loadedMs);
        application.push_back(figures->applicationMs);
        window.push_back(figures->windowMs);
        loop.push_back(figures->loopMs);
        exposed.push_back(figures->exposedMs);
        cpu.push_back(figures->cpuMs);
        rss.push_back(figures->memory.rssMB);
        priv.push_back(figures->memory.privateMB);
        dirty.push_back(figures->memory.dirtyMB);
    }
    std::printf("start to first frame (%d starts): %s (target 500)  [%s]\n", starts, spread(frame, "ms").c_str(),
                loadAverage().c_str());
    std::printf("  libraries loaded at %s; application object at %s\n", spread(loaded, "ms").c_str(),
                spread(application, "ms").c_str());
    std::printf("  root view created at %s; event loop (services started) at %s; window exposed at %s\n",
                spread(window, "ms").c_str(), spread(loop, "ms").c_str(), spread(exposed, "ms").c_str());
    std::printf("  CPU time of all its threads by then (less hostage to the load): %s\n", spread(cpu, "ms").c_str());
    std::printf("5 s after the first frame: VmRSS %s (target 120); private %s; dirty %s\n",
                spread(rss, "MB", 1).c_str(), spread(priv, "MB", 1).c_str(), spread(dirty, "MB", 1).c_str());

    // One program walks every pop-up window and page: once, then `cycles` more times.
    const std::string report = (rig.work / "walk").string();
    constexpr int kSettlingCycles = 4;
    Child program = rig.startProgram(backend, report, true);
    if (!waitForFirstFrame(rig, report, program))
        return false;
    std::this_thread::sleep_for(5s);
    const Memory started = memoryOf(program.pid());
    program.send("walk 1\n");
    if (!waitForEvent(report, "walked 1", program, 300s)) {
        std::fprintf(stderr, "the walk did not end\n");
        showLog(rig.work / "program.log");
        return false;
    }
    std::this_thread::sleep_for(2s);
    const Memory once = memoryOf(program.pid());
    std::printf("every pop-up window and page opened and closed once: %s (target 150; %s before)  [%s]\n",
                memoryText(once).c_str(), memoryText(started).c_str(), loadAverage().c_str());
    // A few more cycles fill the caches that the later ones reuse (pictures, the script heap).
    int walked = 1;
    const auto walk = [&](int count) {
        program.send("walk " + std::to_string(count) + "\n");
        walked += count;
        if (!waitForEvent(report, "walked " + std::to_string(walked), program, 1800s)) {
            std::fprintf(stderr, "the walk did not end\n");
            showLog(rig.work / "program.log");
            return false;
        }
        std::this_thread::sleep_for(2s);
        return true;
    };
    if (!walk(kSettlingCycles))
        return false;
    const Memory settled = memoryOf(program.pid());
    if (!walk(cycles))
        return false;
    const Memory after = memoryOf(program.pid());
    std::printf("after %d more cycles: %s; %d cycles later: %s (growth %+.1f MB VmRSS, %+.1f MB dirty)  [%s]\n",
                kSettlingCycles, memoryText(settled).c_str(), cycles, memoryText(after).c_str(),
                after.rssMB - settled.rssMB, after.dirtyMB - settled.dirtyMB, loadAverage().c_str());
    program.stop();
    return resumes <= 0 || measureResumes(rig, backend, resumes);
}

} // namespace

int main(int argc, char** argv)
{
    int starts = 10;
    int cycles = 30;
    int resumes = 5;
    std::vector<std::string> backends = {"auto", "software", "opengl"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--starts" && i + 1 < argc)
            starts = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--cycles" && i + 1 < argc)
            cycles = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--resumes" && i + 1 < argc)
            resumes = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--backend" && i + 1 < argc) {
            backends = {argv[++i]};
        } else if (arg.rfind("--benchmark_filter=", 0) == 0) {
            if (!std::regex_search("ProgramStart", std::regex(arg.substr(19))))
                return 0;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("velmoraUi on a virtual 1920x1080 display with the simulated devices and the executive  [%s]\n",
                loadAverage().c_str());
    std::fflush(stdout);
    Rig rig;
    if (!rig.start())
        return 1;
    for (const auto& backend : backends) {
        if (!measureBackend(rig, backend, starts, cycles, resumes, &backend == &backends.front()))
            return 1;
        std::fflush(stdout);
    }
    return 0;
}
