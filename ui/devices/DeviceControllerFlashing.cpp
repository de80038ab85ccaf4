// The device controller's firmware flashing: the checks before a start, the worker that finds the
// device in its update mode and has the product's tool run, the interface thread's side of the
// tool's process, and the tool's output.
//
// Threads: startFirmwareUpgrade, the process, its slots and the output readers are on the
// interface thread; flashFirmware runs on the worker thread, emits signals (queued to the views),
// reads the flag, searches and waits. The worker asks for a run by storing it and emitting
// startFlashingProcess; the interface thread starts the stored run, records its outcome and wakes
// the worker. A request that the interface thread finds no longer stored (its worker was stopped)
// starts nothing.
#include "ui/devices/DeviceController.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "platform/devices/FlashPortFinder.h"
#include "platform/time/Sleeper.h"
#include "ui/app/ApplicationManager.h"
#include "ui/devices/DeviceDescriptor.h"
#include "ui/devices/DevicesManager.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The name the messages give a device that the USB firmware-update tool flashes.
const QString kDfuSeDeviceName = QStringLiteral("DFU Velmora Device");
constexpr int kSearchAttempts = 10;
constexpr auto kSearchPause = 5000ms;   // between search attempts
constexpr auto kDfuSeSettle = 5000ms;   // for the device to enter its update mode
constexpr auto kRunCheckPause = 1000ms; // between looks at a running tool
constexpr int kKillWaitMs = 30000;

QStringList toolArguments(FlashTool tool, const QString& file, const QString& port)
{
    switch (tool) {
    case FlashTool::Mcumgr:
        return {"-d", port, "-b", "115200", "upload", file, "-s", "0"};
    case FlashTool::Nrfutil:
        return {"dfu", "usb-serial", "-pkg", file, "-p", port};
    case FlashTool::DfuSe:
        return {"-c", "--de", "0", "-d", "--v", "--fn", file};
    case FlashTool::None:
        break;
    }
    return {};
}

QStringList resetArguments(const QString& port)
{
    return {"-d", port, "-b", "115200", "reset"};
}

} // namespace

DeviceController::DeviceController(ApplicationManager* app, FlashingServices flashing, QObject* parent)
    : QObject(parent)
    , app_(app)
    , flashingProcess_(new QProcess(this))
    , flashing_(std::move(flashing))
{
    if (flashing_.portFinder == nullptr) {
        ownPortFinder_ = std::make_unique<platform::PosixFlashPortFinder>();
        flashing_.portFinder = ownPortFinder_.get();
    }
    if (flashing_.sleeper == nullptr) {
        ownSleeper_ = std::make_unique<platform::SystemSleeper>();
        flashing_.sleeper = ownSleeper_.get();
    }
    // The process is started only here, on the interface thread that owns it.
    connect(this, &DeviceController::startFlashingProcess, this, &DeviceController::startFlashingTool,
            Qt::QueuedConnection);
    connect(flashingProcess_, &QProcess::stateChanged, this, &DeviceController::onFlashingStateChanged);
    connect(flashingProcess_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        completeFlashingRun(status == QProcess::NormalExit && exitCode == 0);
    });
    connect(flashingProcess_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash is followed by finished; a start that failed is not.
        if (error == QProcess::FailedToStart)
            completeFlashingRun(false);
    });
}

platform::FlashPortFinder& DeviceController::portFinder()
{
    return *flashing_.portFinder;
}

platform::Sleeper& DeviceController::flashSleeper()
{
    return *flashing_.sleeper;
}

// --- Starting (interface thread) ------------------------------------------------------------------

void DeviceController::startFirmwareUpgrade(int updateType, const QString& pathToFileToUseForUpdate, bool automaticDFU)
{
    if (!catalogue_)
        return;
    // Stopping a tool that writes the device's firmware could leave the device without one.
    if (flashingToolBusy()) {
        logMessage('W', "Firmware upgrade not started: the firmware tool of the last one is still running");
        return;
    }
    stopFlashingWorker();

    // The device whose firmware the window shows.
    const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
    QString file;
    if (updateType == 0)
        file = device && device->isFirmwareUpdateAvailable() ? device->firmwareUpdateFilePath() : QString();
    else if (updateType == 1)
        file = pathToFileToUseForUpdate;

    const std::shared_ptr<DevicesManager> devices = app().devicesManager();
    if (!devices || devices->connectedDevicesCount() != 1) {
        emit newFirmwareUpdateMessageTranslated(NotExactlyOneDevice);
        return;
    }
    if (!device || !device->isWired()) {
        emit newFirmwareUpdateMessageTranslated(DeviceNotWired);
        return;
    }
    if (file.isEmpty()) {
        emit newFirmwareUpdateMessageTranslated(NoFirmwareFile);
        return;
    }

    if (automaticDFU)
        putDeviceInDFUMode();
    else
        emit newFirmwareUpdateMessage(QString());

    const int tool = static_cast<int>(flashToolForProduct(device->productId()));
    flashInstruction_ = flashInstructionText(modelType());
    flashingActive_ = true;
    try {
        flashingWorker_ = std::thread(&DeviceController::flashFirmware, this, file, tool, automaticDFU);
    } catch (const std::system_error& e) {
        flashingActive_ = false;
        logMessage('E', "Unable to start the firmware flashing thread: %s", e.what());
        emit newFirmwareUpdateMessageTranslated(FlashFailed);
        return;
    }
    device->setFirmwareUnknown(false);
}

bool DeviceController::flashingToolBusy() const
{
    if (flashingProcessState_ != QProcess::NotRunning)
        return true;
    std::lock_guard lock(flashingMutex_);
    return requestedRun_.has_value();
}

void DeviceController::stopFlashingWorker()
{
    {
        std::lock_guard lock(flashingMutex_);
        flashingActive_ = false;
        if (workerSleeping_)
            flashSleeper().wake();
    }
    if (flashingWorker_.joinable())
        flashingWorker_.join();
    std::lock_guard lock(flashingMutex_);
    requestedRun_.reset();
}

void DeviceController::stopFlashing()
{
    // Nothing of the process reaches this object any more.
    flashingProcess_->disconnect(this);
    stopFlashingWorker();
    if (flashingProcess_->state() != QProcess::NotRunning) {
        flashingProcess_->kill();
        flashingProcess_->waitForFinished(kKillWaitMs);
    }
}

// --- The worker -----------------------------------------------------------------------------------

void DeviceController::flashFirmware(QString file, int tool, bool automaticDFU)
{
    const auto flashTool = static_cast<FlashTool>(tool);
    const std::string& toolPath = flashToolPath(flashTool);
    if (file.isEmpty() || toolPath.empty()) {
        emit newFirmwareUpdateMessageTranslated(InvalidUpgradeFile);
        flashingActive_ = false;
        return;
    }

    QString device;
    if (flashTool == FlashTool::DfuSe) {
        device = kDfuSeDeviceName;
        if (!flashingPause(kDfuSeSettle))
            return;
    } else {
        device = findFlashPort(automaticDFU);
        if (!flashingActive_)
            return; // stopped by a new start or the controller's end: nothing more to tell
        if (device.isEmpty()) {
            emit newFirmwareUpdateMessageTranslated(NoDeviceFound);
            emit firmwareUpdateAskUser(AskManualFlashMode);
            flashingActive_ = false;
            return;
        }
    }
    emit newFirmwareUpdateMessageTranslated(DeviceFound, device);
    emit newFirmwareUpdateMessageTranslated(FlashingStarts);

    // The tools are installed with the program: never looked for in the working folder or the
    // search path, where another program of that name could be waiting.
    const std::string folder = flashing_.programFolder.empty() ? executableDir() : flashing_.programFolder;
    const std::string program = folder.empty() ? std::string() : folder + toolPath;
    std::error_code error;
    if (program.empty() || !std::filesystem::is_regular_file(program, error)) {
        logMessage('E', "Firmware tool not found: %s", program.empty() ? toolPath.c_str() : program.c_str());
        emit newFirmwareUpdateMessageTranslated(FlashFailed);
        flashingActive_ = false;
        return;
    }
    const QString programPath = QString::fromStdString(program);

    emit newFirmwareUpdateMessageTranslated(ToolStarted);
    RunOutcome outcome = runFlashingTool(programPath, toolArguments(flashTool, file, device));
    if (flashTool == FlashTool::Mcumgr && outcome != RunOutcome::Stopped) {
        // The device leaves its update mode by the reset, also after an upload that failed.
        const RunOutcome reset = runFlashingTool(programPath, resetArguments(device));
        if (reset != RunOutcome::Succeeded)
            outcome = reset;
    }
    if (outcome == RunOutcome::Stopped)
        return;
    emit newFirmwareUpdateMessageTranslated(outcome == RunOutcome::Succeeded ? FlashCompleted : FlashFailed);
    flashingActive_ = false;
}

QString DeviceController::findFlashPort(bool automaticDFU)
{
    platform::FlashPortFinder& finder = portFinder();
    const platform::FlashPortFinder::Preparation prepared = finder.prepare();
    if (prepared != platform::FlashPortFinder::Preparation::Ready) {
        emit newFirmwareUpdateMessageTranslated(static_cast<int>(prepared));
        return {};
    }
    QString port;
    for (int attempt = 0; attempt < kSearchAttempts && flashingActive_; ++attempt) {
        emit newFirmwareUpdateMessageTranslated(WaitingForDevice);
        if (!automaticDFU)
            emit newFirmwareUpdateMessage(flashInstruction_);
        // The last port listed is the one used.
        for (const std::string& name : finder.search()) {
            if (!name.empty())
                port = QString::fromStdString(name);
        }
        if (!port.isEmpty() || !flashingPause(kSearchPause))
            break;
    }
    finder.release();
    return flashingActive_ ? port : QString();
}

DeviceController::RunOutcome DeviceController::runFlashingTool(const QString& program, const QStringList& arguments)
{
    std::unique_lock lock(flashingMutex_);
    if (!flashingActive_)
        return RunOutcome::Stopped;
    const std::uint64_t id = ++lastRunId_;
    requestedRun_ = FlashRun {id, program, arguments};
    lock.unlock();
    emit startFlashingProcess(program, arguments);

    lock.lock();
    while (completedRunId_ < id) {
        if (!flashingActive_)
            return RunOutcome::Stopped;
        // The run's end wakes this wait; the period only bounds it.
        workerSleeping_ = true;
        lock.unlock();
        flashSleeper().sleepFor(kRunCheckPause);
        lock.lock();
        workerSleeping_ = false;
    }
    return completedRunSucceeded_ ? RunOutcome::Succeeded : RunOutcome::Failed;
}

bool DeviceController::flashingPause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(flashingMutex_);
    if (!flashingActive_)
        return false;
    workerSleeping_ = true;
    lock.unlock();
    flashSleeper().sleepFor(duration);
    lock.lock();
    workerSleeping_ = false;
    return flashingActive_;
}

// --- The process (interface thread) ---------------------------------------------------------------

void DeviceController::startFlashingTool(const QString& exePath, const QStringList& params)
{
    {
        std::lock_guard lock(flashingMutex_);
        if (!requestedRun_ || requestedRun_->program != exePath || requestedRun_->arguments != params)
            return;
        runningRunId_ = requestedRun_->id;
        requestedRun_.reset();
    }
    if (flashingProcess_->state() != QProcess::NotRunning) {
        completeFlashingRun(false);
        return;
    }
    flashingProcess_->start(exePath, params, QIODevice::ReadWrite);
}

void DeviceController::completeFlashingRun(bool succeeded)
{
    std::lock_guard lock(flashingMutex_);
    if (runningRunId_ == completedRunId_)
        return; // no run of the worker's is under way
    completedRunId_ = runningRunId_;
    completedRunSucceeded_ = succeeded;
    if (workerSleeping_)
        flashSleeper().wake();
}

void DeviceController::onFlashingStateChanged(QProcess::ProcessState state)
{
    const bool wasInProgress = firmwareUpgradeInProgress();
    flashingProcessState_ = state;
    if (firmwareUpgradeInProgress() != wasInProgress)
        emit firmwareUpgradeProgressUpdate();
}

bool DeviceController::firmwareUpgradeInProgress() const
{
    return flashingProcessState_ != QProcess::NotRunning;
}

void DeviceController::readFlashingOutput()
{
    while (flashingProcess_->readChannel() == QProcess::StandardOutput && flashingProcess_->bytesAvailable() > 0) {
        if (const std::optional<QString> text = flashingOutputText(flashingProcess_->readAllStandardOutput()))
            emit newFirmwareUpdateMessage(*text);
    }
}

void DeviceController::readFlashingErrors()
{
    // Not shown; read so that it does not pile up.
    flashingProcess_->readAllStandardError();
}

// --- Texts ----------------------------------------------------------------------------------------

std::optional<QString> DeviceController::flashingOutputText(const QByteArray& chunk)
{
    if (chunk.isEmpty())
        return std::nullopt;
    QString text = QString::fromUtf8(chunk).toLower();
    if (text.size() >= 9 && text.contains(QLatin1String("copyright")))
        return std::nullopt;
    text.remove(QChar(27));
    text.remove(QLatin1String("[0m"));
    text.remove(QLatin1String("[34m"));
    return text;
}

QString DeviceController::flashInstructionText(int modelType)
{
    switch (modelType) {
    case FerrandoLeft:
    case FerrandoRight:
        return QStringLiteral(
            "Disconect the mouse usb from your PC (if it's connected) and turn it off(if it's on).\n"
            "While holding the DPI button, connect the USB wire from your mouse to your PC. \n"
            "You can let go of the DPI button");
    case DrevanoVesker:
    case DrevanoKelvo:
    case SkelvanoKelvo:
        return QStringLiteral(
            "Disconect the mouse USB from your PC (if it's connected) and turn it off(if it's on).\n"
            "While holding the DPI button, connect the USB wire from your mouse to your PC. \n"
            "You can let go of the DPI button");
    case DrevanoLyrane:
    case DrevanoZippel:
        return QStringLiteral(
            "Power OFF your device and connect it over USB wire to your PC. If it's already connected via USB, "
            "remove the usb from pc. \n"
            "While holding the DPI button, connect the USB wire from your mouse to your PC. \n"
            "You can let go of the DPI button");
    case OstrelTouchpadMouse:
        return QStringLiteral(
            "Power OFF your device and connect it over USB wire to your PC. If it's already connected via USB, "
            "remove the usb from pc. \n"
            "While holding the copy and paste buttons, connect the USB wire from your mouse to your PC. \n"
            "You can let go of the copy and paste buttons");
    default:
        return {};
    }
}
