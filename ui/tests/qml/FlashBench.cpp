/*
 * Builds, on the first call of controller(), one fixture that a QML test then drives. The fixture
 * gives the tool its own folder, points it through environment variables at a journal and a hold
 * file, gives the worker a fake sleeper and port finder, and connects a controller to one listed
 * device. Before that first call, sleeps() gives 0, runs() gives an empty list, and tick() and
 * release() do nothing.
 */
#include "FlashBench.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "platform/devices/fakes/FakeFlashPortFinder.h"
#include "ui/devices/DeviceController.h"

#include "DeviceTestSupport.h"

#include <QQmlEngine>
#include <fstream>

using namespace uitest;

namespace {
void touch(const fs::path& path)
{
    // Opening the stream creates the file, or empties one that exists, and the temporary closes it
    // at once. The file's existence is what counts, so it stays empty.
    std::ofstream(path).flush();
}
} // namespace

struct FlashBench::Setup : DeviceFixture {
    platform::FakeFlashPortFinder finder;
    platform::FakeSleeper sleeper;
    testsupport::TempDir programFolder;
    // Built from programFolder, so it must stay declared after it, because members are initialised
    // in declaration order.
    fs::path journal = programFolder / "tools.log";
    fs::path holdFile = programFolder / "release";
    testsupport::ScopedEnv journalVariable {"VELMORA_FLASH_JOURNAL", journal.string()};
    testsupport::ScopedEnv outputVariable {"VELMORA_FLASH_OUTPUT", ""};
    testsupport::ScopedEnv exitVariable {"VELMORA_FLASH_EXIT", std::nullopt};
    testsupport::ScopedEnv holdVariable {"VELMORA_FLASH_HOLD", holdFile.string()};
    std::unique_ptr<DeviceController> controller;

    // The hold file and the sleeper are let go before the controller is reset. A tool run held on
    // the file, or a worker waiting on the sleeper, can then end before the controller is
    // destroyed.
    ~Setup()
    {
        touch(holdFile);
        sleeper.release();
        controller.reset();
    }

    bool start()
    {
        const fs::path tool = programFolder / flashToolPath(FlashTool::DfuSe);
        fs::create_directories(tool.parent_path());
        fs::copy_file(VELMORA_FLASH_TOOL_STUB, tool);
        // Gives the owner read, write and execute rights on the copied file, so the controller can
        // run it as the tool.
        fs::permissions(tool, fs::perms::owner_all);
        loadPreferences("devices/office.json");
        devices().start();
        if (!connectIpc())
            return false;
        DeviceController::FlashingServices flashing;
        flashing.portFinder = &finder;
        flashing.sleeper = &sleeper;
        flashing.programFolder = programFolder.str() + "/";
        controller = std::make_unique<DeviceController>(&app, flashing);
        controller->setDeviceDescriptor(catalogueOf(7));
        // Product 2107 (driver code 57): the USB firmware-update tool. A device's first listing
        // leaves its levels unset.
        const std::vector<ConnectedDeviceInfo> list {reported("1001", 2, 7, 57, 0x0102)};
        devices().updateConnectedDevices(list);
        devices().updateConnectedDevices(list);
        controller->updateRealDevices(devices().connectedDevices());
        return true;
    }
};

FlashBench::FlashBench() = default;
FlashBench::~FlashBench() = default;

DeviceController* FlashBench::controller()
{
    if (!setup_) {
        setup_ = std::make_unique<Setup>();
        // A failed start still leaves setup_ set. It is not retried, and later calls return the
        // controller, which is still null.
        if (!setup_->start())
            return nullptr;
        // The controller goes out through an invokable method, so the QML engine is told not to
        // take ownership of it. setup_ keeps it and frees it.
        QQmlEngine::setObjectOwnership(setup_->controller.get(), QQmlEngine::CppOwnership);
    }
    return setup_->controller.get();
}

int FlashBench::sleeps() const
{
    return setup_ ? static_cast<int>(setup_->sleeper.durations().size()) : 0;
}

void FlashBench::tick()
{
    if (setup_)
        setup_->sleeper.tick();
}

void FlashBench::release()
{
    if (setup_)
        touch(setup_->holdFile);
}

QStringList FlashBench::runs() const
{
    if (!setup_)
        return {};
    const QString text = QString::fromStdString(testsupport::readFile(setup_->journal));
    // Replaces the temporary folder's path with "<folder>", so a test can compare the lines with
    // fixed text whatever the folder is called.
    return text.split('\n', Qt::SkipEmptyParts).replaceInStrings(QString::fromStdString(setup_->programFolder.str()), "<folder>");
}
