#pragma once
// The QML-facing object of one configurable model. Bound to the model's catalogue descriptor, it
// passes setting changes to it (which stores them and informs the executive), keeps one button
// controller per button of the model for the program it shows, follows the connected devices of
// its model (the first one listed is its current device; the first one that reported a firmware
// version, else the current one, is the one its firmware data and commands are about), sends DPI
// and firmware-mode commands to the executive, starts manual firmware checks (and says what became
// of each) and flashes that device's firmware.
//
// Flashing: startFirmwareUpgrade checks the situation and starts a worker thread that finds the
// device in its update mode, has the interface thread run the product's firmware tool (a child
// process, never a shell) and reports each step as a numbered message (FirmwareUpdateMessage) for
// the firmware window. The worker never touches the process: the interface thread starts it on
// the worker's request and hands back the run's outcome. Every wait of the worker goes through
// the injected sleeper and ends early when the flashing is stopped.
//
// Created from QML it stays unbound: every property reads its empty value and setters and
// commands do nothing. It lives on the interface thread; every connection to a descriptor is
// queued, since descriptors signal from the IPC reader thread and from whatever thread changed
// the preferences.

#include "ui/buttons/DeviceButtonController.h"

#include <QObject>
#include <QProcess>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ApplicationManager;
class DeviceDescriptor;

namespace platform {
class FlashPortFinder;
class Sleeper;
} // namespace platform

class DeviceController : public QObject {
    Q_OBJECT

public:
    // The values of the device models.
    enum DeviceModelType {
        None = 0,
        FerrandoLeft = 1,
        FerrandoRight = 2,
        DrevanoVesker = 3,
        DrevanoTarnel3 = 4,
        DrevanoKelvo3 = 5,
        DrevanoLyrane = 6,
        DrevanoKelvo = 7,
        DrevanoSolvane = 8,
        DrevanoZippel = 9,
        SkelvanoKelvo = 10,
        QUARNELLeft = 11,
        QUARNELRight = 12,
        HalvernKeyboard = 13,
        Receiver = 14,
        ReceiverUSBC = 15,
        TobrennaKeyboardMidLayout = 16,
        TobrennaKeyboardFullLayout = 17,
        OstrelTouchpadMouse = 18,
        Count = 19,
    };
    Q_ENUM(DeviceModelType)

    // The cursor drift modes.
    enum CursorDriftUI {
        CursorDrift_Off = 0,
        CursorDrift_Slow = 1,
        CursorDrift_Fast = 2,
        CursorDrift_Immediate = 3,
    };
    Q_ENUM(CursorDriftUI)

    // The device families.
    enum DeviceTypeUI {
        DeviceTypeUI_All = 0,
        DeviceTypeUI_Ferrando = 1,
        DeviceTypeUI_Drevano = 2,
        DeviceTypeUI_TouchPad = 3,
        DeviceTypeUI_QUARNEL = 4,
        DeviceTypeUI_Keyboard = 5,
        DeviceTypeUI_Dongle = 6,
        DeviceTypeUI_Count = 7,
    };
    Q_ENUM(DeviceTypeUI)

    // The messages of a firmware upgrade (newFirmwareUpdateMessageTranslated), numbered as the
    // firmware window's message list.
    enum FirmwareUpdateMessage {
        FlashModeHelp = 0,            // never sent
        NoFirmwareFile = 1,           // no downloaded update, or no file given
        DeviceNotWired = 2,           // no current device, or not over the wire
        NotExactlyOneDevice = 3,      // not exactly one device connected
        WaitingForDevice = 4,         // each search attempt
        ProxySecurityFailed = 5,      // preparing the port search failed at one of its steps
        ServiceConnectionFailed = 6,
        LocatorFailed = 7,
        SecurityFailed = 8,
        InitializationFailed = 9,
        DeviceFound = 10,             // argument: the port or device name
        FlashingStarts = 11,
        NoDeviceFound = 12,           // followed by the question AskManualFlashMode
        InvalidUpgradeFile = 13,      // the product has no firmware tool
        FlashCompleted = 14,          // every run of the tool ended with status 0
        ToolStarted = 15,
        FlashFailed = 16,             // the tool is missing, could not start, crashed or failed
        // A firmware check the user asked for (checkForFirmwareUpdate): why it cannot be made, or
        // that it started and what it found.
        CheckNoDevice = 17,           // no device of the model is connected
        CheckNoFirmwareVersion = 18,  // the device has not reported its firmware version
        CheckNoUpdates = 19,          // the service has no updates for the device or its firmware
        CheckBusy = 20,               // another firmware check runs or has just ended
        CheckUnavailable = 21,        // no update service
        CheckStarted = 22,
        CheckFoundUpdate = 23,        // the download question (or the download) follows
        CheckUpToDate = 24,           // argument: the device's firmware version
        CheckFailed = 25,
    };
    Q_ENUM(FirmwareUpdateMessage)

    // The questions of firmwareUpdateAskUser.
    enum FirmwareUpdateQuestion {
        AskManualFlashMode = 1, // no device found: retry with the user's manual steps?
    };
    Q_ENUM(FirmwareUpdateQuestion)

    // What flashing is built on; null or empty ones are the controller's own (a sysfs port
    // finder, a real sleeper, the running program's folder).
    struct FlashingServices {
        platform::FlashPortFinder* portFinder = nullptr;
        platform::Sleeper* sleeper = nullptr;
        std::string programFolder; // with its trailing "/"; the tools' paths are relative to it
    };

    // The catalogue descriptor's family and model (a handed family's model 0 reads as its
    // right-handed model).
    Q_PROPERTY(int productType READ productType NOTIFY productTypeChanged)
    Q_PROPERTY(int modelType READ modelType NOTIFY modelTypeChanged)
    // The model's settings; a written value arrives once the store's notification reloaded them.
    Q_PROPERTY(int scrollSpeed READ scrollSpeed WRITE setScrollSpeed NOTIFY prefsChanged)
    Q_PROPERTY(int sensitivity READ sensitivity WRITE setSensitivity NOTIFY prefsChanged)
    Q_PROPERTY(int acceleration READ acceleration WRITE setAcceleration NOTIFY prefsChanged)
    Q_PROPERTY(bool invertScroll READ invertScroll WRITE setInvertScroll NOTIFY prefsChanged)
    Q_PROPERTY(CursorDriftUI cursorDrift READ cursorDrift WRITE setCursorDrift NOTIFY prefsChanged)
    // One element per button number up to the highest the model has; null for the numbers it lacks.
    Q_PROPERTY(QQmlListProperty<DeviceButtonController> listButtons READ listButtons NOTIFY listButtonsUpdated)
    Q_PROPERTY(int countRealDevicesConnected READ countRealDevicesConnected NOTIFY realProductDescriptorsUpdated)
    // The current device's data; the empty value without one.
    Q_PROPERTY(int batteryLevel READ batteryLevel NOTIFY generalInfoUpdated)
    Q_PROPERTY(int dpiLevel READ dpiLevel WRITE setDpiLevel NOTIFY generalInfoUpdated)
    Q_PROPERTY(QString firmwareVersion READ firmwareVersion NOTIFY generalInfoUpdated)
    Q_PROPERTY(bool firmwareUpdateAvailable READ firmwareUpdateAvailable NOTIFY generalInfoUpdated)
    Q_PROPERTY(bool canBeFirmwareFlashed READ canBeFirmwareFlashed NOTIFY generalInfoUpdated)
    Q_PROPERTY(QString firmwareUpdateVersion READ firmwareUpdateVersion NOTIFY generalInfoUpdated)
    Q_PROPERTY(bool firmwareUpgradeInProgress READ firmwareUpgradeInProgress NOTIFY firmwareUpgradeProgressUpdate)
    Q_PROPERTY(bool isKeyboard READ isKeyboard NOTIFY productTypeChanged)
    Q_PROPERTY(bool isTouchpad READ isTouchpad NOTIFY productTypeChanged)
    Q_PROPERTY(bool isFnLocked READ isFnLocked WRITE setIsFnLocked NOTIFY fnLockedChanged)
    Q_PROPERTY(bool isCharging READ isCharging NOTIFY generalInfoUpdated)

    // Unbound. The application manager (the process's one when null, looked up only once bound)
    // gives the store, the IPC manager, the settings and the updates, and must outlive the
    // controller.
    explicit DeviceController(QObject* parent = nullptr);
    explicit DeviceController(ApplicationManager* app, QObject* parent = nullptr);
    // The same, flashing on the given services, which must outlive the controller.
    DeviceController(ApplicationManager* app, FlashingServices flashing, QObject* parent = nullptr);
    // Stops a flashing (its search at once; a running tool is killed), clears the buttons without
    // a signal and releases the descriptors.
    ~DeviceController() override;

    // --- For the views ------------------------------------------------------------------------
    // Bound to a catalogue descriptor of a concrete family.
    Q_INVOKABLE bool isValid() const;
    // Shows the buttons' actions for the program of that name ("" for every program).
    Q_INVOKABLE void setCurrentProgramContext(const QString& programContext);
    // Whether some button keeps the primary click after editing `editedButton` to the action type
    // `editedButtonType`, in the actions of the program named `appContext`.
    Q_INVOKABLE bool primaryClickExists(const QString& appContext, int editedButton, int editedButtonType) const;
    // Flashes the current device: updateType 0 with its downloaded update, 1 with the given file.
    // With automaticDFU the executive is first asked to put the device into its update mode;
    // without, the user does it by hand while the worker shows the model's instructions. Refused
    // (a warning in the log) while the firmware tool is starting or running; a device search in
    // progress is stopped and begun anew.
    Q_INVOKABLE void startFirmwareUpgrade(int updateType, const QString& pathToFileToUseForUpdate, bool automaticDFU);
    // Asks the executive to put the current device into firmware-update mode.
    Q_INVOKABLE void putDeviceInDFUMode();
    // Asks the cloud for a firmware update of the firmware device. Tells the views what became of
    // it, as numbered messages: why it cannot check, or that it checks and then what it found.
    Q_INVOKABLE void checkForFirmwareUpdate();

    // --- For the application controller and the button controllers -------------------------------
    // Binds to a catalogue descriptor (null unbinds) and rebuilds the buttons.
    void setDeviceDescriptor(std::shared_ptr<DeviceDescriptor> descriptor);
    // The catalogue descriptor bound; null when unbound.
    std::shared_ptr<DeviceDescriptor> deviceDescriptor() const { return catalogue_; }
    // The devices manager's connected list: keeps the devices of this model; the first is current.
    void updateRealDevices(const std::vector<std::shared_ptr<DeviceDescriptor>>& devices);
    // The product bar's sort key: the model's position, minus 100 per connected device of it.
    int sortOrder() const;
    // A Ferrando or Velmora mouse, whose models come in a left- and a right-handed form.
    bool isHandedMouse() const;
    // The application manager the controller was made with (the process's one when none was
    // given): the button controllers reach the store and the IPC manager through it.
    ApplicationManager& applicationManager() const { return app(); }

    // --- Flashing helpers ----------------------------------------------------------------------------
    // What the user is told to do to put a device of the model into its update mode by hand; ""
    // for models without instructions.
    static QString flashInstructionText(int modelType);
    // A chunk of the tool's standard output as the window's log shows it: lower case, without
    // colour escapes; nothing for an empty chunk or a copyright notice.
    static std::optional<QString> flashingOutputText(const QByteArray& chunk);

    // --- Properties -------------------------------------------------------------------------------
    int productType() const;
    int modelType() const;
    int scrollSpeed() const;
    void setScrollSpeed(int value);
    int sensitivity() const;
    void setSensitivity(int value);
    int acceleration() const;
    void setAcceleration(int value);
    bool invertScroll() const;
    void setInvertScroll(bool value);
    CursorDriftUI cursorDrift() const;
    void setCursorDrift(CursorDriftUI value);
    QQmlListProperty<DeviceButtonController> listButtons();
    int countRealDevicesConnected() const;
    int batteryLevel() const;
    int dpiLevel() const;
    // Sends the level to the current device; the property follows once the executive reports it.
    void setDpiLevel(int level);
    QString firmwareVersion() const;
    bool firmwareUpdateAvailable() const;
    bool canBeFirmwareFlashed() const;
    QString firmwareUpdateVersion() const;
    bool firmwareUpgradeInProgress() const;
    bool isKeyboard() const;
    bool isTouchpad() const;
    bool isFnLocked() const { return true; }
    void setIsFnLocked(bool) {}
    bool isCharging() const;

signals:
    void productTypeChanged();
    void modelTypeChanged();
    void fnLockedChanged();
    void generalInfoUpdated();
    void firmwareUpgradeProgressUpdate();
    void listButtonsUpdated();
    void realProductDescriptorsUpdated();
    void prefsChanged();
    void newFirmwareUpdateMessage(QString message);
    void newFirmwareUpdateMessageTranslated(int messageIndex, QString arg = QString());
    void firmwareUpdateAskUser(int typeOfAsk);
    void startFlashingProcess(QString exePath, QStringList params);
    void firmwareUpgradeTriggered();

private slots:
    // The flashing tool's output, shown as newFirmwareUpdateMessage; its errors are not shown.
    void readFlashingOutput();
    void readFlashingErrors();
    // startFlashingProcess's receiver: starts the run the worker asked for (a request that is no
    // longer wanted is dropped).
    void startFlashingTool(const QString& exePath, const QStringList& params);
    // The devices manager's news of a check the user asked for: told once, to the controller
    // that started one.
    void onManualFirmwareCheckEnded(int state);

private:
    ApplicationManager& app() const;
    // The program path of the shown program's context.
    std::string programPath(const QString& contextName) const;
    // Makes the button controllers anew from the catalogue descriptor, then emits
    // listButtonsUpdated; the replaced ones are deleted once that is out.
    void rebuildButtons();
    // Schedules every button controller for deletion and empties the map; no signal.
    void clearButtons();
    // Stops following the connected devices of the model (their news and firmware starts).
    void unfollowDevices();
    // The device the firmware data and commands are about: the first connected device of the
    // model that reported a firmware version, else the current device (null without one).
    std::shared_ptr<DeviceDescriptor> firmwareDevice() const;

    static qsizetype buttonCount(QQmlListProperty<DeviceButtonController>* list);
    static DeviceButtonController* buttonAt(QQmlListProperty<DeviceButtonController>* list, qsizetype index);
    static void clearButtonList(QQmlListProperty<DeviceButtonController>* list);

    // --- Flashing ------------------------------------------------------------------------------
    enum class RunOutcome { Succeeded, Failed, Stopped };
    struct FlashRun {
        std::uint64_t id = 0;
        QString program;
        QStringList arguments;
    };

    // The worker's body.
    void flashFirmware(QString file, int tool, bool automaticDFU);
    // The device's port found by the search; "" when none was found or the search was stopped.
    QString findFlashPort(bool automaticDFU);
    // Has the interface thread run the tool and waits for the run's outcome.
    RunOutcome runFlashingTool(const QString& program, const QStringList& arguments);
    // Waits for `duration` unless the flashing is stopped meanwhile; false when it is stopped.
    bool flashingPause(std::chrono::milliseconds duration);
    // Clears the flashing-active flag, ends the worker's current wait and joins it; a run it asked
    // for and that has not started is dropped.
    void stopFlashingWorker();
    // At destruction: the worker as above, then a starting or running tool is killed.
    void stopFlashing();
    // The interface thread's record of the process.
    void onFlashingStateChanged(QProcess::ProcessState state);
    void completeFlashingRun(bool succeeded);
    bool flashingToolBusy() const;
    platform::FlashPortFinder& portFinder();
    platform::Sleeper& flashSleeper();

    ApplicationManager* const app_;
    std::shared_ptr<DeviceDescriptor> catalogue_;
    std::shared_ptr<DeviceDescriptor> current_;
    std::vector<std::shared_ptr<DeviceDescriptor>> realDevices_;
    // A firmware check this controller started waits for its answer.
    bool firmwareCheckPending_ = false;
    QString programContext_;
    std::map<int, DeviceButtonController*> buttons_;
    QProcess* flashingProcess_;
    std::atomic<bool> flashingActive_ {false};
    std::thread flashingWorker_;

    FlashingServices flashing_;
    std::unique_ptr<platform::FlashPortFinder> ownPortFinder_;
    std::unique_ptr<platform::Sleeper> ownSleeper_;
    QString flashInstruction_; // of the running worker's model, set before it starts
    // The process's state as the interface thread last saw it, for any thread to read.
    std::atomic<int> flashingProcessState_ {QProcess::NotRunning};

    mutable std::mutex flashingMutex_; // guards what follows
    bool workerSleeping_ = false;      // the worker is in (or entering) a wait that stop may end
    std::optional<FlashRun> requestedRun_; // asked for by the worker, not yet started
    std::uint64_t lastRunId_ = 0;
    std::uint64_t runningRunId_ = 0;   // the run the process carries out
    std::uint64_t completedRunId_ = 0; // the last run that ended, and how
    bool completedRunSucceeded_ = false;
};
