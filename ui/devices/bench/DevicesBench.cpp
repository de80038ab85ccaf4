// The device model on the large preference document (20 programs, every button of 15 models bound
// in each, 50 macros). Targets on the development machine:
//   one store notification reloading the 15 catalogue descriptors   at most 20 ms
//   one device controller's button rebuild (42 button controllers)  at most 200 us, the deletion
//                                                                   of the replaced ones included
#include "common/preferences/bench/LargePreferencesDocument.h"
#include "common/system/ApplicationSettings.h"
#include "platform/sockets/fakes/FakeLocalSocketLayer.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "ui/app/ApplicationManager.h"
#include "ui/devices/DeviceController.h"
#include "ui/devices/DevicesManager.h"

#include "UiBenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A store holding the large document and an application manager whose devices manager has built
// its catalogue.
struct Fixture : uibench::LargeDocumentStore {
    Fixture()
    {
        app = std::make_unique<ApplicationManager>(managerServices(
            IPCClientServices {&sockets, &sleeper, [] { return std::string("/bench/vlmlisten"); }}));
        app->devicesManager()->start();
    }
    ~Fixture() { app.reset(); }

    platform::FakeLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
    std::unique_ptr<ApplicationManager> app;
};

Fixture& fixture()
{
    uibench::application("ui_devices_bench");
    static Fixture f;
    return f;
}

void BM_NotificationReloadsTheCatalogue(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto catalogue = f.app->devicesManager()->configurationDevices();
    if (catalogue.size() != 15 || catalogue.front()->actionsForProgram(prefsbench::programPath(0)).size() != 42)
        state.SkipWithError("the catalogue did not load the large document");
    for (auto _ : state)
        f.store->notifySubscribers();
}
BENCHMARK(BM_NotificationReloadsTheCatalogue)->Unit(benchmark::kMillisecond);

void BM_ButtonRebuild(benchmark::State& state)
{
    Fixture& f = fixture();
    DeviceController controller(f.app.get());
    controller.setDeviceDescriptor(f.app->devicesManager()->configurationDevices().front());
    const QString programs[] = {QStringLiteral("Program 1"), QStringLiteral("Program 2")};
    controller.setCurrentProgramContext(programs[1]);
    auto list = controller.listButtons();
    if (list.count(&list) != 42)
        state.SkipWithError("the model does not have 42 bound buttons");
    std::size_t n = 0;
    for (auto _ : state) {
        // A rebuild each time, and the deletion of the replaced controllers that it schedules.
        controller.setCurrentProgramContext(programs[n++ % 2]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What the event loop does between two events: the queue of handled events is compacted
        // only when every kind of event is sent.
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ButtonRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
