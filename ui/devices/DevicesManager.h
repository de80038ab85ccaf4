#pragma once
// The configuration program's two lists of devices: the fixed catalogue of configurable models
// (one catalogue descriptor each, following the preferences store) and the devices the executive
// reports as connected (real descriptors, in order of arrival).
//
// It applies each connected-device list of the executive (on the IPC reader thread), starts
// firmware checks for devices that connect or change and, from a 60 s timer, once an hour per
// device, hands the firmware that a check found to the matching devices, and decides whether the
// About page's firmware update can start.
//
// Threads: lists arrive on the IPC reader thread, firmware results on the thread that advanced the
// firmware procedure, everything else runs on the interface thread, where the manager and every
// descriptor live (real descriptors made on the reader thread are moved there at once). A
// recursive mutex guards the connected list and its descriptors' firmware fields; signals, the
// descriptors' included, go out and firmware checks start only after it is released.

#include "cloud/updates/DeviceFirmware.h"
#include "cloud/updates/UpdateManagerNotifyInterface.h"
#include "common/ipc/ConnectedDevicesReceiver.h"
#include "ui/devices/DeviceDescriptor.h"
#include "ui/devices/FirmwareUpdatesFacade.h"

#include <QObject>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ApplicationManager;
class QTimer;

class DevicesManager : public QObject, public ConnectedDevicesReceiver, public UpdateManagerNotifyInterface {
    Q_OBJECT

public:
    using Descriptors = std::vector<std::shared_ptr<DeviceDescriptor>>;

    // Alerts of showAlert.
    enum Alert : unsigned {
        DeviceManagerAlert_FirmUpgradeNoDeviceToBeUpgraded = 1,   // no device, or nothing to flash
        DeviceManagerAlert_FirmUpgradeOnlyOneDeviceConnected = 2, // more than one device
        DevicesManagerAlert_FirmUpgradeDeviceMustBeConnectedOverWire = 3,
    };

    static constexpr int kCheckIntervalMs = 60000;
    // The timer puts a device into a check at most this often.
    static constexpr std::time_t kRecheckAfter = 3600;
    // How long a device that left may come back as itself: the executive keeps the ids of the
    // devices a resume dropped for 31 s after the resume, and lists its devices within seconds of
    // its start. A device that comes later is a device plugged in.
    static constexpr std::time_t kReturnWindow = 31;

    // Creates the timer, stopped; the lists stay empty until start. The application manager gives
    // the store, the IPC manager, the settings, the updates and the clock, and must outlive this.
    explicit DevicesManager(ApplicationManager& app, QObject* parent = nullptr);
    // Stops the timer, leaves the updates manager and releases both lists (descriptors still held
    // by device controllers live on).
    ~DevicesManager() override;

    // Once, on the interface thread: builds the catalogue, asks the executive for its devices,
    // starts the 60 s timer and subscribes to the updates manager.
    void start();
    // Stops the timer (the program's cleanup, after the event loop).
    void stop();

    // Makes and lists one descriptor: a catalogue one (subscribed to the store and loaded once) or
    // a real one (its connection time, product id and firmware version taken now). False for an
    // invalid info or family.
    bool addDevice(const ConnectedDeviceInfo& info, bool isCatalogue);

    // The executive's whole list (IPC reader thread): known devices take their report, missing
    // ones are dropped, new ones added in the list's order; an empty list drops every device. A
    // device listed under an id it had when it was dropped, as the same model, within
    // kReturnWindow of the drop, is no new connection: the executive keeps a device's id when a
    // resume drops it and the rescan finds it again, and hands out no id twice in its run, so a
    // device plugged in gets a new one.
    void updateConnectedDevices(std::vector<ConnectedDeviceInfo> devices) override;
    // The executive's reachability (IPC reader thread): when it is lost the connected list is
    // dropped as an empty list drops it; the executive's next lists fill it again. The next
    // executive draws its ids afresh, so the devices that were connected when it was lost, and
    // those dropped less than kReturnWindow before (a resume's, which its rescan would have listed
    // again), are known again by family and model: within kReturnWindow of the executive being back, each one
    // listed again (whatever its id) comes back without being announced as new; one not listed
    // before the executive is lost again stays waited for. The ids of the devices dropped before
    // mean nothing to the next executive and are forgotten.
    void setExecutiveReachable(bool reachable) override;
    // False from the moment the executive could not be reached until a connection is made; true
    // before the first attempt.
    bool executiveReachable() const { return executiveReachable_; }

    // The catalogue, as start built it.
    Descriptors configurationDevices() const;
    Descriptors connectedDevices() const;
    int connectedDevicesCount() const;

    // The About page's firmware update: starts it on the one wired connected device that has a
    // flashable update (its controller opens it); else showAlert says why not.
    void startFirmwareUpgradeFirstConnectedDevice();

    // UpdateManagerNotifyInterface: software reports are not the devices' concern; firmware
    // results (states 3, 6, 7 and 8) are handed to the matching connected devices.
    void updateStateUpdate(int state, int progress) override;
    void firmwareUpgradeStateUpdate(int state, int progress) override;

    // A firmware the updates service offers for one connected device.
    struct FirmwareOffer {
        std::string deviceId; // the device's uuid
        int model = 0;        // its DeviceModel
        std::string version;  // the offered firmware's version text
        bool operator==(const FirmwareOffer&) const = default;
    };
    // The connected devices `firmware` is for, in the connected list's order: each device that
    // reported its firmware version and whose product a check `queried`, with the first entry of
    // its product, by the rules firmware results are handed to devices with.
    std::vector<FirmwareOffer> firmwareOffersFor(const std::vector<DeviceFirmwareInfo>& firmware,
                                                 const std::vector<DeviceFirmwareQuery>& queried) const;

    // The two questions of a firmware check.
    enum class FirmwareQuestion { Download, Install };
    // Of `offers`, the ones `question` is to name. A check the user asked for names them all; an
    // automatic check (devices connecting or changing, the hourly check) only those the user was
    // neither asked `question` about nor declined while the program runs, so that the user is
    // asked about a device and version once (and about another version again). The ones named
    // count as asked from now on. Interface thread.
    std::vector<FirmwareOffer> firmwareQuestionOffers(FirmwareQuestion question, std::vector<FirmwareOffer> offers,
                                                      bool manual);
    // The user answered no to a question about `offers`: no automatic check asks about them again.
    void noteFirmwareDeclined(const std::vector<FirmwareOffer>& offers);

    // Whether the firmware checks may ask about a product at that firmware version: products
    // 0x3031 below 75 and 0x2000 below 5 run firmware the service does not know how to update.
    static bool firmwareVersionQualifies(int productId, int firmwareVersion);
    // Starts a firmware check of `devices` with the program's version, platform and build; what
    // became of it.
    static FirmwareUpdatesFacade::CheckStart startFirmwareCheck(ApplicationManager& app, bool manual,
                                                               const std::vector<DeviceFirmwareQuery>& devices);

public slots:
    // Every 60 s: puts each device that reported its firmware version and was not checked in the
    // last hour into a check.
    void onTimer();

signals:
    void connectedDevicesUpdated();
    void configurationDevicesUpdated();
    void newConnectedDevice(uint newConnectedDeviceModel);
    void showAlert(uint alertToShow);
    void executiveReachableChanged(bool reachable);
    // A check the user asked for has its answer: the firmware procedure's state after the
    // service answered (3 or 4 newer firmware found, 9 none newer, 10 the check failed; 4 comes
    // again before each further download). Emitted on the reporting thread.
    void manualFirmwareCheckEnded(int state);

private:
    // Queries for the connected devices that report a firmware version; with the mutex held.
    std::vector<DeviceFirmwareQuery> firmwareQueriesLocked() const;
    // Remembers a device dropped from the connected list; with the mutex held.
    void noteDroppedLocked(const DeviceDescriptor& device, std::time_t now);
    std::time_t now() const;

    ApplicationManager& app_;
    Descriptors connected_;
    Descriptors catalogue_;
    std::unique_ptr<QTimer> timer_;
    mutable std::recursive_mutex mutex_;
    bool subscribed_ = false;
    // What the user was asked about which offers, and declined (interface thread only).
    struct AskedOffer {
        FirmwareOffer offer;
        bool download = false;
        bool install = false;
        bool declined = false;
    };
    AskedOffer& askedOffer(const FirmwareOffer& offer);
    std::vector<AskedOffer> askedOffers_;
    std::atomic<bool> executiveReachable_ {true};
    // A device as the executive's lists name it, for knowing it again.
    struct Kind {
        int type = 0;
        int model = 0;
        bool operator==(const Kind&) const = default;
    };
    // Whether a device listed under a new id is one that left and is back (with the mutex); takes
    // it out of what is waited for. A device that is not back takes a dropped one of its kind out:
    // it is that one plugged in again.
    bool isBackLocked(const ConnectedDeviceInfo& info, std::time_t now);
    // With the mutex: the devices the executive's lists dropped, by id, with their kind and the
    // time they were dropped, until each is listed again or kReturnWindow has passed.
    struct Dropped {
        Kind kind;
        std::time_t when = 0;
    };
    std::map<std::string, Dropped> droppedDevices_;
    // With the mutex: the kinds of the devices connected when the executive was lost (one entry a
    // device), waited for from the time it is back until kReturnWindow has passed, across a loss
    // within that time.
    std::vector<Kind> connectedAtLoss_;
    std::time_t executiveBackAt_ = 0;
};
