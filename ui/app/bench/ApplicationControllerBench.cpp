// The application controller on the large preference document (20 program profiles whose programs
// are PNG files, 50 macros). Target on the development machine:
//   one store notification, icons cached: the profile lists and their icons rebuilt, the 50 macro
//   controllers refreshed                                                  at most 1 ms
// and for comparison the same notification when every program file changed since the last one, so
// that every icon is decoded and encoded again.
#include "common/preferences/bench/LargePreferencesDocument.h"
#include "common/system/ApplicationSettings.h"
#include "ui/app/ApplicationController.h"
#include "ui/app/ApplicationManager.h"

#include "UiBenchSupport.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The large document with each profile's program a 32 x 32 PNG in the benchmark's folder, and an
// application controller following the store.
struct Fixture : uibench::ControllerRig {
    Fixture()
    {
        json document = prefsbench::largeDocument();
        QImage picture(32, 32, QImage::Format_ARGB32);
        for (int c = 0; c < prefsbench::kContexts; ++c) {
            const std::string path = root + "/program" + std::to_string(c) + ".png";
            picture.fill(qRgba(10 * c, 255 - 10 * c, 128, 255));
            picture.save(QString::fromStdString(path), "PNG");
            document["AppContextConfigurations"][static_cast<std::size_t>(c)]["ProgramContextPath"] = path;
            programs.push_back(path);
        }
        start(document);
    }

    // Every program file looks rewritten.
    void touchPrograms()
    {
        ++stamp;
        const timespec times[2] = {{stamp, 0}, {stamp, 0}};
        for (const std::string& path : programs)
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    std::vector<std::string> programs;
    time_t stamp = 1'700'000'000;
};

Fixture& fixture()
{
    uibench::application("ui_controller_bench");
    static Fixture f;
    return f;
}

bool looksRight(Fixture& f)
{
    const QStringList icons = f.controller->appContextListIcons();
    return f.controller->appContextList().size() == prefsbench::kContexts && icons.size() == prefsbench::kContexts
        && std::all_of(icons.begin(), icons.end(), [](const QString& icon) { return !icon.isEmpty(); })
        && f.controller->getMacroController("Macro 49") != nullptr;
}

void BM_StoreNotificationIconsCached(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!looksRight(f))
        state.SkipWithError("the profiles, their icons or the macros did not load");
    for (auto _ : state)
        f.notify();
}
BENCHMARK(BM_StoreNotificationIconsCached)->Unit(benchmark::kMicrosecond);

void BM_StoreNotificationIconsDecoded(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.touchPrograms();
        state.ResumeTiming();
        f.notify();
    }
    if (!looksRight(f))
        state.SkipWithError("the icons were not made again");
}
BENCHMARK(BM_StoreNotificationIconsDecoded)->Unit(benchmark::kMicrosecond);

} // namespace
