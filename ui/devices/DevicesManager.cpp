#include "ui/devices/DevicesManager.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/ipc/IPCManager.h"
#include "common/system/ApplicationSettings.h"
#include "platform/time/Clock.h"
#include "ui/app/ApplicationManager.h"
#include "ui/devices/FirmwareUpdatesFacade.h"
#include "ui/qml/PlatformInfo.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace {

using DT = DeviceType;
using DM = DeviceModel;

// The configurable models, in the order of the product bar's list. The Ferrando and Velmora
// mouse families have one entry each, under the right-handed model, standing for both hands; the
// two receivers share one id.
struct CatalogueRow {
    DeviceType type;
    DeviceModel model;
    const char* uuid;
};
constexpr CatalogueRow kCatalogue[] = {
    {DT::Drevano, DM::DrevanoVesker, "configuration_drevvesker"},
    {DT::Drevano, DM::DrevanoTarnel3, "configuration_drevtarnel3"},
    {DT::Drevano, DM::DrevanoKelvo3, "configuration_drevkelvo3"},
    {DT::Drevano, DM::DrevanoLyrane, "configuration_drevlyrane"},
    {DT::Drevano, DM::DrevanoKelvo, "configuration_drevkelvo"},
    {DT::Drevano, DM::DrevanoSolvane, "configuration_drevsolvane"},
    {DT::Drevano, DM::DrevanoZippel, "configuration_drevzippel"},
    {DT::Drevano, DM::SkelvanoKelvo, "configuration_skelkelvo"},
    {DT::Ferrando, DM::FerrandoRight, "configuration_ferrando"},
    {DT::QUARNEL, DM::QUARNELRight, "configuration_quarnel"},
    {DT::Keyboard, DM::TobrennaKeyboardMidLayout, "configuration_tobrennamid"},
    {DT::Keyboard, DM::TobrennaKeyboardFullLayout, "configuration_tobrennafull"},
    {DT::Dongle, DM::Receiver, "configuration_receiver"},
    {DT::Dongle, DM::ReceiverUSBC, "configuration_receiver"},
    {DT::TouchPad, DM::OstrelTouchpadMouse, "configuration_ostrel"},
};
constexpr const char* kDummy = "dummy";

constexpr int kProductOldFirmware3031 = 0x3031;
constexpr int kProductOldFirmware2000 = 0x2000;

// The model a new device is announced as: a handed family by its right-handed model; none for a
// receiver, which has no page of its own (the devices paired with it are announced themselves).
int announcedModel(const ConnectedDeviceInfo& info)
{
    if (info.deviceType == static_cast<int>(DT::Dongle))
        return 0;
    if (info.deviceType == static_cast<int>(DT::QUARNEL))
        return static_cast<int>(DM::QUARNELRight);
    if (info.deviceType == static_cast<int>(DT::Ferrando))
        return static_cast<int>(DM::FerrandoRight);
    return info.deviceModel;
}

// The firmware procedure's states in which its list of firmware is worth handing out: waiting for
// the download answer, waiting for the install answer, installing.
bool hasFirmwareResults(int state)
{
    return state == 3 || state == 6 || state == 7 || state == 8;
}

// The firmware procedure's states that follow the service's answer to a check the user asked
// for: newer firmware found (the download question, or the download when it is permitted), none
// newer, the check failed.
bool isCheckAnswer(int state)
{
    return state == 3 || state == 4 || state == 9 || state == 10;
}

} // namespace

DevicesManager::DevicesManager(ApplicationManager& app, QObject* parent)
    : QObject(parent)
    , app_(app)
    , timer_(std::make_unique<QTimer>())
{
}

DevicesManager::~DevicesManager()
{
    timer_->stop();
    timer_->disconnect();
    timer_.reset();
    if (subscribed_)
        app_.firmwareUpdates().unsubscribe(this);
    Descriptors connected;
    {
        std::lock_guard lock(mutex_);
        connected.swap(connected_);
    }
    catalogue_.clear();
}

std::time_t DevicesManager::now() const
{
    return std::chrono::system_clock::to_time_t(app_.clock().now());
}

bool DevicesManager::firmwareVersionQualifies(int productId, int firmwareVersion)
{
    if (productId == kProductOldFirmware3031)
        return firmwareVersion > 74;
    if (productId == kProductOldFirmware2000)
        return firmwareVersion > 4;
    return true;
}

FirmwareUpdatesFacade::CheckStart DevicesManager::startFirmwareCheck(ApplicationManager& app, bool manual,
                                                                    const std::vector<DeviceFirmwareQuery>& devices)
{
    const ApplicationSettings* settings = app.applicationSettings();
    return app.firmwareUpdates().checkForFirmwareUpdates(settings->versionString(), PlatformInfo::platformName().toStdString(),
                                                  settings->buildString(), manual, devices);
}

void DevicesManager::start()
{
    for (const CatalogueRow& row : kCatalogue) {
        ConnectedDeviceInfo info(static_cast<int>(row.type), static_cast<int>(row.model), true, row.uuid, kDummy, kDummy);
        addDevice(info, true);
    }
    emit configurationDevicesUpdated();

    if (const std::shared_ptr<IPCManager> ipc = app_.ipcManager())
        ipc->requestConnectedDevices();

    connect(timer_.get(), &QTimer::timeout, this, &DevicesManager::onTimer, Qt::QueuedConnection);
    timer_->setSingleShot(false);
    timer_->setInterval(kCheckIntervalMs);
    timer_->start();

    app_.firmwareUpdates().subscribe(this);
    subscribed_ = true;
}

void DevicesManager::stop()
{
    timer_->stop();
}

bool DevicesManager::addDevice(const ConnectedDeviceInfo& info, bool isCatalogue)
{
    if (!info.isValid())
        return false;
    std::shared_ptr<DeviceDescriptor> device =
        DeviceDescriptor::create(info.deviceType, info.deviceModel, info.isWired, info.uuid, !isCatalogue, &app_);
    if (!device->hasValidType())
        return false;
    // A device reported on the reader thread lives on the interface thread, as its receivers do.
    if (device->thread() != thread())
        device->moveToThread(thread());

    if (isCatalogue) {
        device->subscribeToPreferences();
        device->onPreferencesUpdated();
        catalogue_.push_back(std::move(device));
        return true;
    }
    std::lock_guard lock(mutex_);
    device->setConnectedTime(now());
    // The first listing already carries the device's battery and DPI levels: a device listed once
    // (as every device is when the program starts) would otherwise show neither until they change.
    device->takeReport(info);
    connected_.push_back(std::move(device));
    return true;
}

void DevicesManager::updateConnectedDevices(std::vector<ConnectedDeviceInfo> devices)
{
    Descriptors dropped; // released after the lock, outside it
    if (devices.empty()) {
        {
            std::lock_guard lock(mutex_);
            const std::time_t current = now();
            dropped.swap(connected_);
            for (const std::shared_ptr<DeviceDescriptor>& device : dropped)
                noteDroppedLocked(*device, current);
        }
        emit connectedDevicesUpdated();
        return;
    }

    bool listChanged = false;
    bool firmwareChanged = false;
    int announce = 0;
    Descriptors reported; // descriptors whose report changed them
    std::vector<DeviceFirmwareQuery> queries;
    {
        std::lock_guard lock(mutex_);
        const std::time_t current = now();
        std::map<std::string, ConnectedDeviceInfo> byId;
        std::vector<std::string> order; // ids in the order of their first element
        for (ConnectedDeviceInfo& info : devices) {
            auto [it, added] = byId.insert_or_assign(info.uuid, std::move(info));
            if (added)
                order.push_back(it->first);
        }

        Descriptors kept;
        for (std::shared_ptr<DeviceDescriptor>& device : connected_) {
            const auto it = byId.find(device->uuid());
            if (it == byId.end()) {
                noteDroppedLocked(*device, current);
                dropped.push_back(std::move(device));
                listChanged = true;
                continue;
            }
            const int productId = device->productId();
            const int firmware = device->firmwareVersion();
            if (device->takeReport(it->second))
                reported.push_back(device);
            if (device->productId() != productId || device->firmwareVersion() != firmware)
                firmwareChanged = true;
            byId.erase(it);
            kept.push_back(std::move(device));
        }
        connected_ = std::move(kept);

        for (const std::string& id : order) {
            const auto it = byId.find(id);
            if (it == byId.end() || !addDevice(it->second, false))
                continue;
            listChanged = true;
            // A device back after a resume, or with the executive, is no new connection.
            if (isBackLocked(it->second, current))
                continue;
            if (const int model = announcedModel(it->second); model != 0)
                announce = model;
        }
        if (listChanged || firmwareChanged)
            queries = firmwareQueriesLocked();
    }

    for (const std::shared_ptr<DeviceDescriptor>& device : reported)
        emit device->deviceInfoUpdated();
    if (listChanged) {
        emit connectedDevicesUpdated();
        if (announce != 0)
            emit newConnectedDevice(static_cast<uint>(announce));
    }
    if (!queries.empty())
        startFirmwareCheck(app_, false, queries);
}

bool DevicesManager::isBackLocked(const ConnectedDeviceInfo& info, std::time_t now)
{
    const Kind kind {info.deviceType, info.deviceModel};
    // What waited longer than a return may take is a device that went for good.
    std::erase_if(droppedDevices_, [now](const auto& entry) { return now - entry.second.when > kReturnWindow; });
    if (now - executiveBackAt_ > kReturnWindow)
        connectedAtLoss_.clear();

    // Under the id it had (a resume's rescan): the executive hands no id out twice in its run.
    if (const auto back = droppedDevices_.find(info.uuid); back != droppedDevices_.end()) {
        const bool same = back->second.kind == kind;
        droppedDevices_.erase(back);
        if (same)
            return true;
    }
    // One that was connected when the executive went, listed by the next one under any id.
    if (const auto back = std::find(connectedAtLoss_.begin(), connectedAtLoss_.end(), kind);
        back != connectedAtLoss_.end()) {
        connectedAtLoss_.erase(back);
        return true;
    }
    // A device plugged in of a kind that was dropped is most likely the dropped one plugged in
    // again: that one is no longer expected (and not once more when the executive is lost).
    const auto replugged = std::find_if(droppedDevices_.begin(), droppedDevices_.end(),
                                        [&kind](const auto& entry) { return entry.second.kind == kind; });
    if (replugged != droppedDevices_.end())
        droppedDevices_.erase(replugged);
    return false;
}

void DevicesManager::setExecutiveReachable(bool reachable)
{
    if (executiveReachable_.exchange(reachable) == reachable)
        return;
    Descriptors dropped; // released after the lock, outside it
    {
        std::lock_guard lock(mutex_);
        const std::time_t current = now();
        if (reachable) {
            executiveBackAt_ = current;
        } else {
            // Without the executive no device is served: none counts as connected until it
            // reports again. The next executive's ids mean nothing to this one's: the devices are
            // waited for by kind. Those still waited for from the loss before stay waited for: a
            // connection that ends before its executive has listed them (one made while an ending
            // executive still took connections, say) says nothing about them.
            if (current - executiveBackAt_ > kReturnWindow)
                connectedAtLoss_.clear();
            dropped.swap(connected_);
            for (const std::shared_ptr<DeviceDescriptor>& device : dropped)
                connectedAtLoss_.push_back({device->deviceType(), device->deviceModel()});
            // A resume drops every device and its rescan lists them again some seconds later:
            // the devices of a resume the executive went in the middle of were connected as much
            // as the listed ones. The program cannot tell a resume's drops from an unplug's, so
            // every device that could still have come back as itself is waited for.
            for (const auto& [id, device] : droppedDevices_)
                if (current - device.when <= kReturnWindow)
                    connectedAtLoss_.push_back(device.kind);
            droppedDevices_.clear();
            // Until it is back, nothing is forgotten.
            executiveBackAt_ = std::numeric_limits<std::time_t>::max();
        }
    }
    if (!reachable)
        emit connectedDevicesUpdated();
    emit executiveReachableChanged(reachable);
}

void DevicesManager::noteDroppedLocked(const DeviceDescriptor& device, std::time_t now)
{
    droppedDevices_[device.uuid()] = {{device.deviceType(), device.deviceModel()}, now};
}

std::vector<DeviceFirmwareQuery> DevicesManager::firmwareQueriesLocked() const
{
    std::vector<DeviceFirmwareQuery> queries;
    for (const std::shared_ptr<DeviceDescriptor>& device : connected_) {
        const int productId = device->productId();
        std::string version = device->firmwareVersionText();
        if (productId <= 0 || version.empty() || !firmwareVersionQualifies(productId, device->firmwareVersion()))
            continue;
        queries.push_back({productId, std::move(version), false});
    }
    return queries;
}

DevicesManager::Descriptors DevicesManager::configurationDevices() const
{
    return catalogue_;
}

DevicesManager::Descriptors DevicesManager::connectedDevices() const
{
    std::lock_guard lock(mutex_);
    return connected_;
}

int DevicesManager::connectedDevicesCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(connected_.size());
}

void DevicesManager::onTimer()
{
    std::vector<DeviceFirmwareQuery> queries;
    {
        std::lock_guard lock(mutex_);
        const std::time_t current = now();
        for (const std::shared_ptr<DeviceDescriptor>& device : connected_) {
            if (current - device->lastFirmwareCheckTime() <= kRecheckAfter)
                continue;
            // A driver model code without a product id names nothing the service could answer for,
            // and a device that has not reported its firmware version yet has nothing to compare an
            // offer with: it waits for its version (whose report starts a check of its own).
            const int productId = device->productId();
            std::string version = device->firmwareVersionText();
            if (productId <= 0 || version.empty() || !firmwareVersionQualifies(productId, device->firmwareVersion()))
                continue;
            queries.push_back({productId, std::move(version), false});
            device->setLastFirmwareCheckTime(current);
        }
    }
    if (!queries.empty())
        startFirmwareCheck(app_, false, queries);
}

void DevicesManager::updateStateUpdate(int, int) {}

void DevicesManager::firmwareUpgradeStateUpdate(int state, int)
{
    // Called from inside the procedure's report: the reporting thread holds the updates
    // manager's and the procedure's locks already.
    if (isCheckAnswer(state) && app_.firmwareUpdates().currentFirmwareCheckIsManual(false))
        emit manualFirmwareCheckEnded(state);
    if (!hasFirmwareResults(state))
        return;
    const std::vector<DeviceFirmwareInfo> firmware = app_.firmwareUpdates().getFirmwareUpdates(false);
    if (firmware.empty())
        return;
    Descriptors changed;
    {
        std::lock_guard lock(mutex_);
        for (const std::shared_ptr<DeviceDescriptor>& device : connected_) {
            const int productId = device->productId();
            if (!firmwareVersionQualifies(productId, device->firmwareVersion()))
                continue;
            for (const DeviceFirmwareInfo& entry : firmware) {
                if (entry.pid != productId)
                    continue;
                if (device->storeFirmwareInfo(entry))
                    changed.push_back(device);
                break;
            }
        }
    }
    for (const std::shared_ptr<DeviceDescriptor>& device : changed)
        emit device->deviceInfoUpdated();
}

std::vector<DevicesManager::FirmwareOffer>
DevicesManager::firmwareOffersFor(const std::vector<DeviceFirmwareInfo>& firmware,
                                  const std::vector<DeviceFirmwareQuery>& queried) const
{
    std::vector<FirmwareOffer> offers;
    std::lock_guard lock(mutex_);
    for (const std::shared_ptr<DeviceDescriptor>& device : connected_) {
        const int productId = device->productId();
        const int version = device->firmwareVersion();
        // A device without a version is offered nothing: no check asked about it.
        if (productId <= 0 || version <= 0 || !firmwareVersionQualifies(productId, version))
            continue;
        if (std::none_of(queried.begin(), queried.end(),
                         [productId](const DeviceFirmwareQuery& q) { return q.pid == productId; }))
            continue;
        const auto entry = std::find_if(firmware.begin(), firmware.end(),
                                        [productId](const DeviceFirmwareInfo& e) { return e.pid == productId; });
        if (entry != firmware.end())
            offers.push_back({device->uuid(), device->deviceModel(), entry->version});
    }
    return offers;
}

DevicesManager::AskedOffer& DevicesManager::askedOffer(const FirmwareOffer& offer)
{
    const auto it = std::find_if(askedOffers_.begin(), askedOffers_.end(),
                                 [&offer](const AskedOffer& asked) { return asked.offer == offer; });
    if (it != askedOffers_.end())
        return *it;
    return askedOffers_.emplace_back(AskedOffer {offer});
}

std::vector<DevicesManager::FirmwareOffer>
DevicesManager::firmwareQuestionOffers(FirmwareQuestion question, std::vector<FirmwareOffer> offers, bool manual)
{
    const auto asked = [question](AskedOffer& a) -> bool& {
        return question == FirmwareQuestion::Download ? a.download : a.install;
    };
    std::vector<FirmwareOffer> named;
    for (FirmwareOffer& offer : offers) {
        AskedOffer& a = askedOffer(offer);
        if (!manual && (a.declined || asked(a)))
            continue;
        asked(a) = true;
        named.push_back(std::move(offer));
    }
    return named;
}

void DevicesManager::noteFirmwareDeclined(const std::vector<FirmwareOffer>& offers)
{
    for (const FirmwareOffer& offer : offers)
        askedOffer(offer).declined = true;
}

void DevicesManager::startFirmwareUpgradeFirstConnectedDevice()
{
    unsigned alert = 0;
    std::shared_ptr<DeviceDescriptor> device;
    {
        std::lock_guard lock(mutex_);
        if (connected_.empty()) {
            alert = DeviceManagerAlert_FirmUpgradeNoDeviceToBeUpgraded;
        } else if (connected_.size() > 1) {
            alert = DeviceManagerAlert_FirmUpgradeOnlyOneDeviceConnected;
        } else {
            device = connected_.front();
            if (!device->isWired())
                alert = DevicesManagerAlert_FirmUpgradeDeviceMustBeConnectedOverWire;
        }
    }
    if (alert != 0) {
        emit showAlert(alert);
        return;
    }
    if (device->isFirmwareUpdateAvailable() && device->isFlashable())
        emit device->startFirmUpgrade();
    else
        emit showAlert(DeviceManagerAlert_FirmUpgradeNoDeviceToBeUpgraded);
}
