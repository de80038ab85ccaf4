/*
 * Binds one device descriptor to the views and keeps the connected devices of the same model
 * beside it. setDeviceDescriptor ties the descriptor's signals and the flashing process's output
 * to this object, and rebuildButtons turns the descriptor's actions for the current program
 * context into a map of button controllers, which the views read through a QML list.
 * updateRealDevices keeps the matching connected devices: the first one is current_ and supplies
 * the battery, DPI and charging values, while firmwareDevice chooses the one the firmware
 * properties, checks and update mode use. A firmware check started here goes through
 * DevicesManager::startFirmwareCheck, and its result comes back through manualFirmwareCheckEnded,
 * which is turned into one message only while firmwareCheckPending_ is set.
 */
#include "ui/devices/DeviceController.h"

#include "cloud/updates/UpdateStates.h"
#include "common/catalogue/DeviceCatalogue.h"
#include "common/ipc/IPCManager.h"
#include "common/preferences/PreferencesManager.h"
#include "common/system/LogManager.h"
#include "platform/devices/FlashPortFinder.h"
#include "platform/time/Sleeper.h"
#include "ui/app/ApplicationManager.h"
#include "ui/devices/DeviceDescriptor.h"
#include "ui/devices/DevicesManager.h"

#include <QJSEngine>
#include <QProcess>
#include <algorithm>
#include <utility>

namespace {

constexpr int kPrimaryClick = 1; // the "click" action type
// Products whose firmware-update mode takes the fixed command.
constexpr int kFixedDfuProducts[] = {0x2000, 0x2001};

// Turns the enum into the int that deviceType() and productType() return, so the two can be
// compared.
int typeOf(DeviceType type)
{
    return static_cast<int>(type);
}

} // namespace

// With a null app, app() falls back to ApplicationManager::instance().
DeviceController::DeviceController(QObject* parent)
    : DeviceController(nullptr, parent)
{
}

DeviceController::DeviceController(ApplicationManager* app, QObject* parent)
    : DeviceController(app, FlashingServices {}, parent)
{
}

// Teardown order: flashing is stopped first, the buttons map is emptied (its controllers are this
// object's children), then the signals of the followed devices and of the shared descriptor are
// cut before those pointers are dropped.
DeviceController::~DeviceController()
{
    stopFlashing();
    // The button controllers go with this object, as its children.
    buttons_.clear();
    unfollowDevices();
    current_.reset();
    realDevices_.clear();
    if (catalogue_)
        catalogue_->disconnect(this);
    catalogue_.reset();
}

ApplicationManager& DeviceController::app() const
{
    return app_ != nullptr ? *app_ : ApplicationManager::instance();
}

// --- Binding --------------------------------------------------------------------------------------

void DeviceController::setDeviceDescriptor(std::shared_ptr<DeviceDescriptor> descriptor)
{
    // Connections to the flashing process exist only while a descriptor is bound, so they are cut
    // here together with the old descriptor's signals, and each binding below makes them once.
    if (catalogue_) {
        catalogue_->disconnect(this);
        disconnect(flashingProcess_, &QProcess::readyReadStandardOutput, this, &DeviceController::readFlashingOutput);
        disconnect(flashingProcess_, &QProcess::readyReadStandardError, this, &DeviceController::readFlashingErrors);
        catalogue_.reset();
    }
    // The old descriptor's button controllers are deleted, so the rebuild at the end finds none to
    // keep and builds new ones.
    clearButtons();
    catalogue_ = std::move(descriptor);

    if (catalogue_) {
        const DeviceDescriptor* bound = catalogue_.get();
        if (!connect(
                catalogue_.get(), &QObject::destroyed, this,
                [this, bound](QObject* gone) {
                    // The check against both the destroyed object and the current catalogue_ stops
                    // a queued destroyed signal from an earlier descriptor, arriving after a
                    // rebind, from unbinding the new one.
                    if (gone == bound && catalogue_.get() == bound)
                        setDeviceDescriptor(nullptr);
                },
                Qt::QueuedConnection))
            logMessage('W', "Unable to connect destroyed event");
        if (!connect(
                catalogue_.get(), &DeviceDescriptor::prefsUpdate, this,
                [this] {
                    rebuildButtons();
                    emit prefsChanged();
                },
                Qt::QueuedConnection))
            logMessage('W', "Unable to connect scrolSpeedUpdate event");
        if (!connect(flashingProcess_, &QProcess::readyReadStandardOutput, this, &DeviceController::readFlashingOutput))
            logMessage('W', "Unable to connect readyReadStandardOutput on firmware update process");
        if (!connect(flashingProcess_, &QProcess::readyReadStandardError, this, &DeviceController::readFlashingErrors))
            logMessage('W', "Unable to connect readyReadStandardError on firmware update process");
    }
    // Also runs with no descriptor: buttons_ stays empty and listButtonsUpdated tells the views to
    // drop the list.
    rebuildButtons();
}

// Returns an empty path when there is no preferences manager; otherwise the context is looked up
// by its name.
std::string DeviceController::programPath(const QString& contextName) const
{
    const PreferencesManager* store = app().preferencesManager();
    if (store == nullptr)
        return {};
    return store->contextByName(contextName.toStdString()).getProgramContextPath();
}

void DeviceController::rebuildButtons()
{
    // A button that is still there keeps its controller: a window may be editing it while the
    // store changes (a macro added from the button's own window), and its edit must survive.
    std::map<int, DeviceButtonController*> previous = std::exchange(buttons_, {});
    // Example: old buttons 1, 2 and 3, new actions for 1, 3 and 5. Buttons 1 and 3 keep their
    // controllers and get updateCurrentAction, 5 gets a new controller, and 2's controller is
    // deleted after the signal.
    if (catalogue_) {
        for (const auto& [button, action] : catalogue_->actionsForProgram(programPath(programContext_))) {
            const auto kept = previous.find(button);
            if (kept != previous.end()) {
                buttons_[button] = kept->second;
                previous.erase(kept);
                buttons_[button]->updateCurrentAction(action, button);
                continue;
            }
            // Parented to this controller, so it is freed with it if it was not deleted before.
            auto* controller = new DeviceButtonController(this);
            // Handed to the views through listButtons: never the QML collector's to free.
            QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
            controller->setCurrentAction(action, button);
            buttons_[button] = controller;
        }
    }
    emit listButtonsUpdated();
    // The views have let go of the buttons that are gone with the signal above.
    for (const auto& [button, controller] : previous)
        controller->deleteLater();
}

void DeviceController::clearButtons()
{
    // deleteLater frees them from the event loop, so pointers already handed to the views stay
    // usable until control returns there.
    for (const auto& [button, controller] : buttons_)
        controller->deleteLater();
    buttons_.clear();
}

void DeviceController::setCurrentProgramContext(const QString& programContext)
{
    // The same context changes nothing: no rebuild and no signal.
    if (programContext == programContext_)
        return;
    programContext_ = programContext;
    rebuildButtons();
}

// --- The buttons as a QML list ----------------------------------------------------------------------

QQmlListProperty<DeviceButtonController> DeviceController::listButtons()
{
    // Read and cleared by the views, never appended to.
    return QQmlListProperty<DeviceButtonController>(this, nullptr, nullptr, &DeviceController::buttonCount,
                                                    &DeviceController::buttonAt, &DeviceController::clearButtonList);
}

qsizetype DeviceController::buttonCount(QQmlListProperty<DeviceButtonController>* list)
{
    const auto* self = static_cast<DeviceController*>(list->object);
    // The count is the highest button number plus one, not the map's size, because the list is
    // indexed by button number. Example: buttons 0, 2 and 5 give a count of 6, and buttonAt(1)
    // returns nullptr.
    return self->buttons_.empty() ? 0 : self->buttons_.rbegin()->first + 1;
}

DeviceButtonController* DeviceController::buttonAt(QQmlListProperty<DeviceButtonController>* list, qsizetype index)
{
    const auto* self = static_cast<DeviceController*>(list->object);
    // Indexes that are negative or not a valid button give nullptr before the map is searched.
    if (index < 0 || !isValidDeviceButton(static_cast<std::int32_t>(index)))
        return nullptr;
    const auto it = self->buttons_.find(static_cast<int>(index));
    return it != self->buttons_.end() ? it->second : nullptr;
}

void DeviceController::clearButtonList(QQmlListProperty<DeviceButtonController>* list)
{
    auto* self = static_cast<DeviceController*>(list->object);
    self->clearButtons();
    emit self->listButtonsUpdated();
}

// --- Connected devices ------------------------------------------------------------------------------

void DeviceController::unfollowDevices()
{
    // Cuts every connection from each followed device to this object, so the reconnecting in
    // updateRealDevices never doubles them.
    for (const std::shared_ptr<DeviceDescriptor>& device : realDevices_)
        device->disconnect(this);
}

std::shared_ptr<DeviceDescriptor> DeviceController::firmwareDevice() const
{
    // A device that has not reported its firmware version yet can't be checked or offered an
    // update; another one of the model that has can.
    const auto reported = std::find_if(realDevices_.begin(), realDevices_.end(),
                                       [](const auto& device) { return device->firmwareVersion() > 0; });
    // Example: devices [A with version 0, B with 0x0109] give B; when none has reported, current_
    // is used, which is null when no device is connected.
    return reported != realDevices_.end() ? *reported : current_;
}

void DeviceController::updateRealDevices(const std::vector<std::shared_ptr<DeviceDescriptor>>& devices)
{
    // Ignored while no descriptor is bound, since the model to match comes from it.
    if (!catalogue_)
        return;
    // Taken before the list changes, so that a change of firmware device alone can be noticed
    // below.
    const std::shared_ptr<DeviceDescriptor> firmwareBefore = firmwareDevice();
    unfollowDevices();
    realDevices_.clear();
    for (const std::shared_ptr<DeviceDescriptor>& device : devices) {
        if (device && device->hasValidType() && device->isRealDevice() && device->isSameDevice(*catalogue_))
            realDevices_.push_back(device);
    }
    // Every device of the model is followed: the current one's levels, and the firmware device's
    // version and offered update (which may be another one's, or become another one's when a
    // device reports its version).
    for (const std::shared_ptr<DeviceDescriptor>& device : realDevices_) {
        // Queued, so the views are updated from the event loop rather than from inside the
        // device's own signal.
        connect(device.get(), &DeviceDescriptor::deviceInfoUpdated, this, &DeviceController::generalInfoUpdated,
                Qt::QueuedConnection);
        connect(device.get(), &DeviceDescriptor::startFirmUpgrade, this, &DeviceController::firmwareUpgradeTriggered,
                Qt::QueuedConnection);
    }

    // The current device is the first matching one, and null when none matches.
    const std::shared_ptr<DeviceDescriptor> first = realDevices_.empty() ? nullptr : realDevices_.front();
    const bool currentChanged = first != current_;
    current_ = first;
    // The views take the new device's data, or drop the last one's battery, DPI and firmware.
    if (currentChanged || firmwareDevice() != firmwareBefore)
        emit generalInfoUpdated();
    // Emitted on every call, even when the list of devices is unchanged.
    emit realProductDescriptorsUpdated();
}

int DeviceController::sortOrder() const
{
    const int model = modelType();
    const bool byFamily = isHandedMouse();
    // For the two handed families, devices are counted by product type rather than by model. Each
    // connected device lowers the position by 100: with a position p and two devices connected,
    // the result is p - 200.
    const auto connected = std::count_if(realDevices_.begin(), realDevices_.end(), [&](const auto& device) {
        return byFamily ? device->deviceType() == productType() : device->deviceModel() == model;
    });
    return modelSortPosition(static_cast<DeviceModel>(model)) - 100 * static_cast<int>(connected);
}

bool DeviceController::isHandedMouse() const
{
    const int type = productType();
    return type == typeOf(DeviceType::Ferrando) || type == typeOf(DeviceType::QUARNEL);
}

// --- Invokables -------------------------------------------------------------------------------------

bool DeviceController::isValid() const
{
    return catalogue_ && catalogue_->hasValidType();
}

bool DeviceController::primaryClickExists(const QString& appContext, int editedButton, int editedButtonType) const
{
    // Setting the edited button itself to a primary click is enough. Otherwise another button must
    // keep one; the edited button's stored action is skipped because it is being replaced.
    if (editedButtonType == kPrimaryClick)
        return true;
    if (!catalogue_)
        return false;
    const DeviceDescriptor::ButtonActions actions = catalogue_->actionsForProgram(programPath(appContext));
    return std::any_of(actions.begin(), actions.end(), [editedButton](const auto& entry) {
        return entry.first != editedButton && entry.second.getActionType() == kPrimaryClick;
    });
}

void DeviceController::putDeviceInDFUMode()
{
    const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
    if (!device || !device->isRealDevice())
        return;
    const int productId = device->productId();
    // The fixed command is chosen only for the products in kFixedDfuProducts; without an IPC
    // manager nothing is sent.
    const bool fixed = std::find(std::begin(kFixedDfuProducts), std::end(kFixedDfuProducts), productId)
        != std::end(kFixedDfuProducts);
    if (const std::shared_ptr<IPCManager> ipc = app().ipcManager())
        ipc->sendDfuCommand(device->uuid(), fixed, static_cast<std::uint32_t>(productId));
}

void DeviceController::checkForFirmwareUpdate()
{
    using CheckStart = FirmwareUpdatesFacade::CheckStart;
    const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
    // Each failing precondition ends the check with its own message, in this order: no device, no
    // firmware version, then no update possible for the product or version. None of them reaches
    // the service.
    if (!catalogue_ || !device || !device->isRealDevice()) {
        emit newFirmwareUpdateMessageTranslated(CheckNoDevice);
        return;
    }
    std::string version = device->firmwareVersionText();
    if (version.empty()) {
        emit newFirmwareUpdateMessageTranslated(CheckNoFirmwareVersion);
        return;
    }
    const int productId = device->productId();
    if (productId <= 0 || !DevicesManager::firmwareVersionQualifies(productId, device->firmwareVersion())) {
        emit newFirmwareUpdateMessageTranslated(CheckNoUpdates);
        return;
    }
    const std::shared_ptr<DevicesManager> devices = app().devicesManager();
    // UniqueConnection keeps repeated checks from connecting the same slot several times.
    if (devices)
        connect(devices.get(), &DevicesManager::manualFirmwareCheckEnded, this,
                &DeviceController::onManualFirmwareCheckEnded,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    switch (DevicesManager::startFirmwareCheck(app(), true, {{productId, std::move(version), false}})) {
    case CheckStart::Reported:
        // Only a reported start sets the flag, so a check that was busy or unavailable produces no
        // later result message.
        firmwareCheckPending_ = true;
        emit newFirmwareUpdateMessageTranslated(CheckStarted);
        break;
    case CheckStart::Busy:
        emit newFirmwareUpdateMessageTranslated(CheckBusy);
        break;
    case CheckStart::Unavailable:
        emit newFirmwareUpdateMessageTranslated(CheckUnavailable);
        break;
    }
}

void DeviceController::onManualFirmwareCheckEnded(int state)
{
    // Check endings that arrive while no check of this controller is pending are ignored, and each
    // pending check produces one message.
    if (!firmwareCheckPending_)
        return;
    firmwareCheckPending_ = false;
    if (state == FirmUpdateState_AlreadyUpdated) {
        const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
        emit newFirmwareUpdateMessageTranslated(
            CheckUpToDate, device ? QString::fromStdString(device->firmwareVersionText()) : QString());
    } else if (state == FirmUpdateState_CheckUpdateFail) {
        emit newFirmwareUpdateMessageTranslated(CheckFailed);
    } else {
        emit newFirmwareUpdateMessageTranslated(CheckFoundUpdate);
    }
}

// --- Properties -------------------------------------------------------------------------------------

int DeviceController::productType() const
{
    return catalogue_ ? catalogue_->deviceType() : 0;
}

int DeviceController::modelType() const
{
    if (!catalogue_)
        return 0;
    const int model = catalogue_->deviceModel();
    // A descriptor with no model falls back to the right-handed model for the two handed families,
    // and to None for everything else.
    if (model != 0)
        return model;
    if (catalogue_->deviceType() == typeOf(DeviceType::Ferrando))
        return FerrandoRight;
    if (catalogue_->deviceType() == typeOf(DeviceType::QUARNEL))
        return QUARNELRight;
    return None;
}

int DeviceController::scrollSpeed() const
{
    return catalogue_ ? catalogue_->getScrollSpeed() : 0;
}

void DeviceController::setScrollSpeed(int value)
{
    if (catalogue_)
        catalogue_->setScrollSpeed(value);
}

int DeviceController::sensitivity() const
{
    return catalogue_ ? catalogue_->getSensitivity() : 0;
}

void DeviceController::setSensitivity(int value)
{
    if (catalogue_)
        catalogue_->setSensitivity(value);
}

int DeviceController::acceleration() const
{
    return catalogue_ ? catalogue_->getAcceleration() : 0;
}

void DeviceController::setAcceleration(int value)
{
    if (catalogue_)
        catalogue_->setAcceleration(value);
}

bool DeviceController::invertScroll() const
{
    return catalogue_ && catalogue_->getInvertScroll();
}

void DeviceController::setInvertScroll(bool value)
{
    if (catalogue_)
        catalogue_->setInvertScroll(value);
}

DeviceController::CursorDriftUI DeviceController::cursorDrift() const
{
    const int drift = catalogue_ ? catalogue_->getCursorDrift() : 0;
    // Stored values outside Slow..Immediate read as Off; the setter below maps them the same way
    // before storing.
    return drift >= CursorDrift_Slow && drift <= CursorDrift_Immediate ? static_cast<CursorDriftUI>(drift)
                                                                      : CursorDrift_Off;
}

void DeviceController::setCursorDrift(CursorDriftUI value)
{
    if (!catalogue_)
        return;
    const int drift = value >= CursorDrift_Slow && value <= CursorDrift_Immediate ? value : CursorDrift_Off;
    catalogue_->setCursorDrift(drift);
}

int DeviceController::countRealDevicesConnected() const
{
    return static_cast<int>(realDevices_.size());
}

int DeviceController::batteryLevel() const
{
    // -1 means no connected device to read from.
    return current_ ? current_->batteryLevel() : -1;
}

int DeviceController::dpiLevel() const
{
    return current_ ? current_->dpiLevel() : -1;
}

void DeviceController::setDpiLevel(int level)
{
    // Sent only to a connected real device, and only through the IPC manager.
    if (!current_ || !current_->isRealDevice())
        return;
    if (const std::shared_ptr<IPCManager> ipc = app().ipcManager())
        ipc->sendDpiLevel(current_->uuid(), level);
}

QString DeviceController::firmwareVersion() const
{
    const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
    return device ? QString::fromStdString(device->firmwareVersionText()) : QString();
}

bool DeviceController::firmwareUpdateAvailable() const
{
    const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
    return device && device->isFirmwareUpdateAvailable();
}

bool DeviceController::canBeFirmwareFlashed() const
{
    const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
    return device && device->isFlashable();
}

QString DeviceController::firmwareUpdateVersion() const
{
    const std::shared_ptr<DeviceDescriptor> device = firmwareDevice();
    return device ? device->firmwareUpdateVersion() : QString();
}

bool DeviceController::isKeyboard() const
{
    return productType() == typeOf(DeviceType::Keyboard);
}

bool DeviceController::isTouchpad() const
{
    return productType() == typeOf(DeviceType::TouchPad);
}

bool DeviceController::isCharging() const
{
    if (!current_ || !current_->isWired() || !isRechargeableProduct(current_->productId()))
        return false;
    const int battery = current_->batteryLevel();
    // A full battery (100) or an unknown negative level counts as not charging, even when the
    // device is wired.
    return battery >= 0 && battery <= 99;
}
