// The application controller: construction and destruction, the device controllers and the
// selection, and the start-up hooks.
#include "ui/app/ApplicationController.h"

#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/LogManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/app/CommandLineManager.h"
#include "ui/devices/DeviceDescriptor.h"
#include "ui/devices/DevicesManager.h"

#include <QJSEngine>
#include <algorithm>

namespace {

// Models above this are ignored from the command line and from new devices; selectModel also
// refuses anything below 1.
constexpr int kHighestModel = 18;
// Product types compared with productType(); a catalogue entry of a type above kReceiver gets no
// device controller.
constexpr int kKeyboard = 5;
constexpr int kReceiver = 6;

// One catalogue entry stands for both hands of the two handed families.
int catalogueModel(int model)
{
    // Example: model 11 maps to 12, so selectModel(11) selects the controller whose modelType is
    // 12.
    if (model == 11)
        return 12;
    if (model == 1)
        return 2;
    return model;
}

// Handed to the views through properties; never the QML collector's to free.
template <typename T>
T* ownedByTheProgram(T* object)
{
    // Returns its argument so it can wrap a new-expression, as rebuildDeviceControllers does.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

ApplicationController::ApplicationController(QObject* parent)
    : ApplicationController(nullptr, parent)
{
}

// app_ is declared before the child controllers, so they receive the resolved manager, never the
// null argument.
ApplicationController::ApplicationController(ApplicationManager* app, QObject* parent)
    : QObject(parent)
    , app_(app != nullptr ? app : &ApplicationManager::instance())
    , alertsController_(std::make_shared<AlertsController>())
    , authController_(std::make_unique<AuthController>(app_))
    , notificationsController_(std::make_unique<NotificationsController>(app_))
    , configSyncController_(std::make_unique<ConfigSyncController>(app_))
    , programIcons_(app_->programIcons())
{
    // Shown to QML through properties while the smart pointers here still own them, so the JS
    // engine must not delete them.
    ownedByTheProgram(alertsController_.get());
    ownedByTheProgram(authController_.get());
    ownedByTheProgram(notificationsController_.get());
    ownedByTheProgram(configSyncController_.get());

    // The devices manager signals from the IPC reader thread too: every handler runs here.
    const DevicesManager* devices = app_->devicesManager().get();
    // Queued, because the manager may signal from the IPC reader thread and each handler must run
    // on this object's thread; a failed connection is only logged, and the controller works on
    // without that path.
    if (!connect(devices, &DevicesManager::configurationDevicesUpdated, this,
                 &ApplicationController::rebuildDeviceControllers, Qt::QueuedConnection))
        logMessage('W', "%s", kDevicesConnectionError);
    if (!connect(devices, &DevicesManager::connectedDevicesUpdated, this,
                 &ApplicationController::updateConnectedDevices, Qt::QueuedConnection))
        logMessage('W', "%s", kConnectedDevicesConnectionError);
    if (!connect(devices, &DevicesManager::newConnectedDevice, this, &ApplicationController::onNewConnectedDevice,
                 Qt::QueuedConnection))
        logMessage('W', "%s", kNewDeviceConnectionError);
    connect(devices, &DevicesManager::executiveReachableChanged, this,
            &ApplicationController::onExecutiveReachableChanged, Qt::QueuedConnection);
    // A queued self-connection: emitting updateMacrosEvent defers the macro rebuild to the event
    // loop instead of running it inside the emitter.
    if (!connect(this, &ApplicationController::updateMacrosEvent, this,
                 &ApplicationController::rebuildMacroControllers, Qt::QueuedConnection))
        logMessage('W', "%s", kMacrosConnectionError);

    // Built once now, so the views find controllers and macros before any signal arrives.
    rebuildDeviceControllers();
    rebuildMacroControllers();

    // Subscribed last, so a notification finds the lists already built.
    app_->preferencesManager()->subscribe(this);
}

ApplicationController::~ApplicationController()
{
    // Waits for a notification running on another thread, so none reaches a half-destroyed object.
    app_->preferencesManager()->unsubscribe(this);
    // Device controllers go first, and the empty list is announced so the views drop their
    // pointers to them.
    deleteDeviceControllers();
    emit listDeviceControllersUpdated();
    authController_.reset();
    notificationsController_.reset();
    configSyncController_.reset();
    macroNamesByType_.clear();
    macroControllers_.clear();
    alertsController_.reset();
}

// --- Device controllers ------------------------------------------------------------------------------

void ApplicationController::deleteDeviceControllers()
{
    // The list is taken out and the selection cleared before any delete, so code reached while a
    // controller is destroyed sees an empty list and no selection; clear() puts the moved-from
    // vector in a known empty state.
    const std::vector<DeviceController*> controllers = std::move(deviceControllers_);
    deviceControllers_.clear();
    selected_ = nullptr;
    for (DeviceController* controller : controllers)
        delete controller;
}

void ApplicationController::rebuildDeviceControllers()
{
    const DevicesManager::Descriptors catalogue = app_->devicesManager()->configurationDevices();
    // The selection is remembered by descriptor because its controller is about to be deleted;
    // shared_ptr equality compares pointers, so only the same catalogue object keeps it.
    const std::shared_ptr<DeviceDescriptor> remembered = selected_ ? selected_->deviceDescriptor() : nullptr;
    deleteDeviceControllers();

    int commandLineModel = app_->commandLineManager()->deviceModel();
    // Any model up to 18 makes the command line a rule, and a larger one turns it off; for example
    // 1 becomes 2 and matches descriptors of model 2.
    const bool commandLineRule = commandLineModel <= kHighestModel;
    if (commandLineRule)
        commandLineModel = catalogueModel(commandLineModel);

    DeviceController* candidate = nullptr;
    for (const std::shared_ptr<DeviceDescriptor>& descriptor : catalogue) {
        if (!descriptor || descriptor->deviceType() > kReceiver)
            continue;
        auto* controller = ownedByTheProgram(new DeviceController(app_));
        controller->setDeviceDescriptor(descriptor);
        deviceControllers_.push_back(controller);
        // With a remembered selection only that descriptor is matched, and the command line is
        // ignored even when the descriptor is gone; when several match, the last one wins.
        if (remembered ? descriptor == remembered : commandLineRule && descriptor->deviceModel() == commandLineModel)
            candidate = controller;
    }
    // The fallback is the first controller in catalogue order, picked before
    // updateConnectedDevices sorts, so it need not end up first in the bar.
    selected_ = candidate != nullptr ? candidate
              : deviceControllers_.empty() ? nullptr
                                           : deviceControllers_.front();

    // Hands the new controllers the connected devices and sorts them before the views hear of the
    // list.
    updateConnectedDevices();
    emit listDeviceControllersUpdated();
    emit selectedProductUpdated();
    emit macrosUpdated();
}

void ApplicationController::updateConnectedDevices()
{
    const DevicesManager::Descriptors connected = app_->devicesManager()->connectedDevices();
    for (DeviceController* controller : deviceControllers_)
        controller->updateRealDevices(connected);
    // stable_sort keeps catalogue order among controllers of equal sortOrder, so the bar does not
    // shuffle on each update.
    std::stable_sort(deviceControllers_.begin(), deviceControllers_.end(),
                     [](const DeviceController* a, const DeviceController* b) { return a->sortOrder() < b->sortOrder(); });
    emit listDeviceControllersUpdated();
    emit connectedDevicesUpdated();
}

void ApplicationController::selectModel(int model)
{
    // Outside 1 to 18 nothing is selected and no signal is sent.
    if (model < 1 || model > kHighestModel)
        return;
    model = catalogueModel(model);
    const auto it = std::find_if(deviceControllers_.begin(), deviceControllers_.end(),
                                 [model](const DeviceController* c) { return c->modelType() == model; });
    // Re-selecting the current controller sends nothing; a newly selected one takes the current
    // program profile before the views are told.
    if (it != deviceControllers_.end() && *it != selected_) {
        selected_ = *it;
        selected_->setCurrentProgramContext(selectedAppContext_);
        emit selectedProductUpdated();
    }
}

void ApplicationController::onNewConnectedDevice(uint model)
{
    // The devices found at start-up do not move the selection.
    if (app_->uptime() < kNewDeviceQuietSeconds)
        return;
    // A model above 18 becomes 0, which selectModel refuses; after the quiet period
    // scrollToSelectedDeviceModel is emitted even when the selection did not move.
    selectModel(model <= kHighestModel ? static_cast<int>(model) : 0);
    emit scrollToSelectedDeviceModel();
}

void ApplicationController::onExecutiveReachableChanged(bool reachable)
{
    // Only a change is announced, so repeated reports of the same state emit nothing.
    if (reachable == executiveRunning_)
        return;
    executiveRunning_ = reachable;
    emit executiveRunningChanged();
}

void ApplicationController::setSelectedProductByType(int modelType)
{
    selectModel(modelType);
}

void ApplicationController::setSelectedDeviceController(DeviceController* controller)
{
    if (controller == selected_)
        return;
    selected_ = controller;
    // Null clears the selection and still emits; a newly selected controller gets the current
    // program profile.
    if (controller != nullptr)
        controller->setCurrentProgramContext(selectedAppContext_);
    emit selectedProductUpdated();
}

int ApplicationController::selectedProductType() const
{
    return selectedProductTypeOrNone();
}

int ApplicationController::selectedProductModel() const
{
    return selected_ ? selected_->modelType() : 0;
}

bool ApplicationController::selectedProductIsMouseDevice() const
{
    const int type = selectedProductTypeOrNone();
    // Without a selection the type is 0 and the result false; otherwise any type but keyboard or
    // receiver counts.
    return selected_ && type != kKeyboard && type != kReceiver;
}

int ApplicationController::selectedProductIndex() const
{
    // The position in the sorted bar, or -1 with no selection or a selection no longer in the
    // list.
    const auto it = std::find(deviceControllers_.begin(), deviceControllers_.end(), selected_.data());
    return selected_ && it != deviceControllers_.end() ? static_cast<int>(it - deviceControllers_.begin()) : -1;
}

int ApplicationController::countConnectedDevices() const
{
    // Counted by the devices manager, not from deviceControllers_.
    return app_->devicesManager()->connectedDevicesCount();
}


// --- The device controllers as a QML list --------------------------------------------------------------

QQmlListProperty<DeviceController> ApplicationController::listDeviceControllers()
{
    // Read-only to QML: no data pointer and no append, only count, at and clear.
    return QQmlListProperty<DeviceController>(this, nullptr, nullptr, &ApplicationController::deviceControllerCount,
                                              &ApplicationController::deviceControllerAt,
                                              &ApplicationController::clearDeviceControllerList);
}

qsizetype ApplicationController::deviceControllerCount(QQmlListProperty<DeviceController>* list)
{
    return static_cast<qsizetype>(static_cast<ApplicationController*>(list->object)->deviceControllers_.size());
}

DeviceController* ApplicationController::deviceControllerAt(QQmlListProperty<DeviceController>* list, qsizetype index)
{
    const auto& controllers = static_cast<ApplicationController*>(list->object)->deviceControllers_;
    // An index out of range yields null rather than reading past the vector.
    return index >= 0 && index < static_cast<qsizetype>(controllers.size()) ? controllers[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

void ApplicationController::clearDeviceControllerList(QQmlListProperty<DeviceController>* list)
{
    auto* self = static_cast<ApplicationController*>(list->object);
    // Noted before deleting, because the deletion nulls selected_; selectedProductUpdated is sent
    // only when a selection was lost.
    const bool wasSelected = self->selected_ != nullptr;
    self->deleteDeviceControllers();
    emit self->listDeviceControllersUpdated();
    // The selection went with the controllers.
    if (wasSelected)
        emit self->selectedProductUpdated();
}

// --- Start-up --------------------------------------------------------------------------------------------

void ApplicationController::setSelectedTab(int tab)
{
    // Only a change is stored and announced.
    if (tab == selectedTab_)
        return;
    selectedTab_ = tab;
    emit selectedTabUpdated();
}

void ApplicationController::uiIsCompleted()
{
    // The start-up hook runs first and is given this controller; softwareUpdateCompleted follows
    // only when the command line marks the update as complete.
    app_->onUiReady(this);
    if (app_->commandLineManager()->updateComplete())
        emit softwareUpdateCompleted();
}

void ApplicationController::showSecurityAndPrivacy()
{
}
