// Button action editing. Targets on the development machine:
//   applying an edited button action end to end on the large preference document (20 programs,
//   every button of 15 models bound in each, 50 macros): the store's update, the save into the
//   user's folder, the notification of the 15 catalogue descriptors, the preferences text sent to
//   the executive and the device controller's button rebuild                       at most 150 ms
//   one key conversion, either way                                                 at most 50 ns
//   reading a record as a main action value (and the custom rule)                  at most 50 ns
#include "common/ipc/IPCFrameReassembler.h"
#include "common/ipc/IPCManager.h"
#include "common/ipc/IPCMessage.h"
#include "platform/sockets/LocalSocketLayer.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "ui/app/ApplicationManager.h"
#include "ui/buttons/ButtonActionValues.h"
#include "ui/buttons/DeviceButtonController.h"
#include "ui/devices/DeviceController.h"
#include "ui/devices/DevicesManager.h"
#include "ui/buttons/KeyCodeConversion.h"

#include "UiBenchSupport.h"

#include <QtCore/qnamespace.h>
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the executive does with the frames it is sent, on a real local socket: reads them and
// counts the preferences among them.
class DrainingExecutive {
public:
    explicit DrainingExecutive(const std::string& path)
    {
        int error = 0;
        listening_ = layer_.create(error);
        if (listening_ == platform::kInvalidSocket || layer_.bind(listening_, path) != 0
            || layer_.listen(listening_, 1) != 0)
            return;
        reader_ = std::thread([this] { drain(); });
    }
    ~DrainingExecutive()
    {
        if (reader_.joinable())
            reader_.join();
        layer_.close(listening_);
    }
    std::size_t preferencesReceived() const { return preferences_; }

private:
    void drain()
    {
        int error = 0;
        const platform::SocketHandle client = layer_.accept(listening_, error);
        if (client == platform::kInvalidSocket)
            return;
        IPCFrameReassembler frames;
        std::vector<std::uint8_t> buffer(1 << 16);
        for (;;) {
            const auto n = layer_.receive(client, buffer.data(), buffer.size(), error);
            if (n <= 0)
                break;
            frames.append(buffer.data(), static_cast<std::size_t>(n));
            for (auto frame = frames.next(); !frame.empty(); frame = frames.next())
                preferences_ += frame[2] == static_cast<std::uint8_t>(IPCMessageType::PrefsUpdate) ? 1 : 0;
        }
        layer_.close(client);
    }

    platform::PosixLocalSocketLayer layer_;
    platform::SocketHandle listening_ = platform::kInvalidSocket;
    std::atomic<std::size_t> preferences_ {0};
    std::thread reader_;
};

// The large document in a store that saves into a private folder, the devices manager's catalogue,
// and the IPC client connected to an executive that reads what it is sent.
struct Fixture : uibench::LargeDocumentStore {
    Fixture()
        : executive(root + "/vlmlisten")
    {
        const std::string socketPath = root + "/vlmlisten";
        app = std::make_unique<ApplicationManager>(
            managerServices(IPCClientServices {&sockets, &sleeper, [socketPath] { return socketPath; }}));
        app->devicesManager()->start();
        app->ipcManager()->start();
        // The first preferences come with the connection.
        connected = waitForPreferences(1);
    }
    ~Fixture()
    {
        app->cleanup(); // closes the connection: the executive's reader ends
        app.reset();
        sleeper.release();
    }

    // Waits (at most 10 s) until the executive has received `count` preference frames.
    bool waitForPreferences(std::size_t count) const
    {
        for (int i = 0; i < 10000 && executive.preferencesReceived() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return executive.preferencesReceived() >= count;
    }

    platform::PosixLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
    DrainingExecutive executive;
    std::unique_ptr<ApplicationManager> app;
    bool connected = false;
};

Fixture& fixture()
{
    uibench::application("ui_button_actions_bench");
    static Fixture f;
    return f;
}

void BM_ApplyEditedButtonAction(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto catalogue = f.app->devicesManager()->configurationDevices();
    const QString program = QStringLiteral("Program 1");
    DeviceController device(f.app.get());
    device.setDeviceDescriptor(catalogue.front());
    device.setCurrentProgramContext(program);
    auto list = device.listButtons();
    if (!f.connected || catalogue.size() != 15 || list.count(&list) != 42)
        state.SkipWithError("the large document or the connection is missing");

    // A button of the device, as a window edits it: open, choose, apply.
    DeviceButtonController button(&device);
    button.setCurrentAction(list.at(&list, 0)->currentAction(), 0);
    const std::size_t sentBefore = f.executive.preferencesReceived();
    for (auto _ : state) {
        button.prepareForButtonEdit();
        // Always another action than the one in force.
        const bool copies = button.mainActionType() == DeviceButtonController::Copy;
        button.setEditActionType(copies ? DeviceButtonController::Paste : DeviceButtonController::Copy);
        button.applyEditSettings(program);
        // The device controller's rebuild that the store's notification queued.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!f.waitForPreferences(sentBefore + static_cast<std::size_t>(state.iterations())))
        state.SkipWithError("an edit was not sent");
}
BENCHMARK(BM_ApplyEditedButtonAction)->Unit(benchmark::kMillisecond);

void BM_VirtualKeyToQtKey(benchmark::State& state)
{
    std::int64_t code = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(keycodes::qtKeyFromVirtualKey(code));
        code = (code + 1) & 0xFF;
    }
}
BENCHMARK(BM_VirtualKeyToQtKey);

void BM_QtKeyToVirtualKey(benchmark::State& state)
{
    // What the views send: special keys (looked up), punctuation, letters and carried codes.
    const std::array<int, 8> keys = {Qt::Key_F5,    Qt::Key_MediaPlay, Qt::Key_Comma,
                                     Qt::Key_A,     Qt::Key_Meta,      keycodes::kVirtualKeyOffset + 108,
                                     Qt::Key_Clear, Qt::Key_BracketRight};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(keycodes::virtualKeyFromQtKey(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_QtKeyToVirtualKey);

// Records of every type the mice's list knows, and of a few it does not, with and without
// modifiers.
std::array<ActionPreference, 16> sampleRecords()
{
    std::array<ActionPreference, 16> records;
    const int types[] = {1, 2, 6, 11, 12, 14, 10, 87, 1, 1, 19, 21, 7, 88, 22, 1};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i] = ActionPreference::defaultFor(7, 0);
        records[i].setActionType(types[i]);
        records[i].setUseCtrl(i % 3 == 0);
        records[i].setUseShift(i % 5 == 0);
    }
    return records;
}

void BM_ReadRecordAsValue(benchmark::State& state)
{
    const auto records = sampleRecords();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buttonactions::readValue(buttonactions::DeviceKind::Mouse, records[i]));
        i = (i + 1) % records.size();
    }
}
BENCHMARK(BM_ReadRecordAsValue);

void BM_CustomRule(benchmark::State& state)
{
    const auto records = sampleRecords();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buttonactions::isCustomAction(buttonactions::DeviceKind::Mouse, records[i]));
        i = (i + 1) % records.size();
    }
}
BENCHMARK(BM_CustomRule);

// The property the product layouts read for every button: through the parent device controller.
void BM_MainActionTypeProperty(benchmark::State& state)
{
    Fixture& f = fixture();
    DeviceController device(f.app.get());
    device.setDeviceDescriptor(f.app->devicesManager()->configurationDevices().front());
    DeviceButtonController button(&device);
    button.setCurrentAction(ActionPreference::defaultFor(3, 0), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(button.mainActionType());
}
BENCHMARK(BM_MainActionTypeProperty);

} // namespace
