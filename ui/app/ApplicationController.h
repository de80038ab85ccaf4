#pragma once
// The configuration program's main view model, the one `appController` of the root view. It
// owns the controllers of the program's other areas (alerts, account, notifications, configuration
// sync), keeps one device controller per configurable model in the product bar's order with one
// of them selected (never a receiver's: it has no page), re-emits the devices manager's changes, publishes the application settings,
// and keeps the program profiles (with their programs' icons) and one macro controller per stored
// macro, rebuilt on every notification of the preferences store.
//
// The controller lives on the interface thread and everything it publishes changes there: the
// devices manager's signals arrive through queued connections, and a preference notification made
// on another thread (a configuration sync) is posted to the interface thread as a whole.
//
//   ApplicationController.cpp          construction, device controllers, selection, start-up
//   ApplicationControllerSettings.cpp  the application settings properties, key texts
//   ApplicationControllerContexts.cpp  program profiles, macros, the preference notification

#include "common/preferences/PreferencesUpdateSubscriber.h"
#include "common/system/ApplicationSettings.h"
#include "ui/alerts/AlertsController.h"
#include "ui/cloud/AuthController.h"
#include "ui/cloud/ConfigSyncController.h"
#include "ui/devices/DeviceController.h"
#include "ui/macros/MacroController.h"
#include "ui/cloud/NotificationsController.h"
#include "ui/app/ProgramIconCache.h"

#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ApplicationManager;
class PreferencesManager;

class ApplicationController : public QObject, public PreferencesUpdateSubscriber {
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<DeviceController> listDeviceControllers READ listDeviceControllers NOTIFY listDeviceControllersUpdated)
    Q_PROPERTY(DeviceController* selectedDeviceController READ selectedDeviceController WRITE setSelectedDeviceController NOTIFY selectedProductUpdated)
    Q_PROPERTY(AlertsController* alertsController READ alertsController NOTIFY alertsControllerUpdated)
    Q_PROPERTY(int selectedProductType READ selectedProductType NOTIFY selectedProductUpdated)
    Q_PROPERTY(int selectedProductModel READ selectedProductModel NOTIFY selectedProductUpdated)
    Q_PROPERTY(bool selectedProductIsMouseDevice READ selectedProductIsMouseDevice NOTIFY selectedProductUpdated)
    Q_PROPERTY(int selectedProductIndex READ selectedProductIndex NOTIFY selectedProductUpdated)
    Q_PROPERTY(QStringList appContextList READ appContextList NOTIFY prefsUpdated)
    Q_PROPERTY(QStringList appContextListIcons READ appContextListIcons NOTIFY prefsUpdated)
    Q_PROPERTY(QString selectedAppContext READ selectedAppContext WRITE setSelectedAppContext NOTIFY selectedAppContextUpdated)
    Q_PROPERTY(int indexSelectedAppContext READ indexSelectedAppContext NOTIFY selectedAppContextUpdated)
    Q_PROPERTY(int countConnectedDevices READ countConnectedDevices NOTIFY connectedDevicesUpdated)
    // False while the executive can't be reached (the devices then count as not connected).
    Q_PROPERTY(bool executiveRunning READ executiveRunning NOTIFY executiveRunningChanged)
    // Written once, by the start-up hook (ApplicationManager::onUiReady); -1 until then.
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabUpdated)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY appVersionChanged)
    Q_PROPERTY(QString buildVersion READ buildVersion NOTIFY buildVersionChanged)
    Q_PROPERTY(bool downloadPermission READ downloadPermission WRITE setDownloadPermission NOTIFY downloadPermissionUpdated)
    Q_PROPERTY(bool installPermission READ installPermission WRITE setInstallPermission NOTIFY installPermissionUpdated)
    Q_PROPERTY(bool configSyncPermission READ configSyncPermission WRITE setConfigSyncPermission NOTIFY configSyncPermissionUpdated)
    Q_PROPERTY(bool checkUpdatesPermission READ checkUpdatesPermission WRITE setCheckUpdatesPermission NOTIFY checkUpdatesUpdated)
    Q_PROPERTY(int checkUpdatesInterval READ checkUpdatesInterval WRITE setCheckUpdatesInterval NOTIFY checkUpdatesIntervalUpdated)
    Q_PROPERTY(QStringList checkUpdatesIntervals READ checkUpdatesIntervals NOTIFY checkUpdatesIntervalsUpdated)
    Q_PROPERTY(QStringList checkNotificationsIntervals READ checkNotificationsIntervals NOTIFY checkNotificationsIntervalsUpdated)
    Q_PROPERTY(int checkForNotificationsIntervalIndex READ checkForNotificationsIntervalIndex WRITE setCheckForNotificationsIntervalIndex NOTIFY checkNotificationsIntervalIndexUpdated)
    Q_PROPERTY(QString cloudEnvironment READ cloudEnvironment NOTIFY cloudEnvironmentUpdated)
    Q_PROPERTY(AuthController* authController READ authController NOTIFY authControllerChanged)
    Q_PROPERTY(NotificationsController* notificationsController READ notificationsController NOTIFY notificationsControllerChanged)
    Q_PROPERTY(ConfigSyncController* configSyncController READ configSyncController NOTIFY configSyncControllerChanged)
    Q_PROPERTY(int currentUiThemeIndex READ currentUiThemeIndex WRITE setCurrentUiThemeIndex NOTIFY currentThemeIndexChanged)
    Q_PROPERTY(QStringList listMacroNames READ listMacroNames NOTIFY macrosUpdated)

public:
    enum OnOffSetting { Off = 0, On = 1 };
    Q_ENUM(OnOffSetting)

    // The bits of addApplicationContextConfiguration's result are 1 << these values.
    enum ErrorAddingContextConfigurationUi {
        Success = 0,
        NameAlreadyExists = 1,
        ProgramPathAlreadyExists = 2,
        InvalidInput = 3,
        Count = 4,
    };
    Q_ENUM(ErrorAddingContextConfigurationUi)

    // Logged when a connection cannot be made; the controller works on without that update path.
    static constexpr const char* kDevicesConnectionError = "Error connecting Devices Manager";
    static constexpr const char* kConnectedDevicesConnectionError =
        "Error connecting Devices Manager - connected real devices";
    static constexpr const char* kNewDeviceConnectionError =
        "Error connecting Devices Manager - connected new device connected";
    static constexpr const char* kMacrosConnectionError = "Error connecting Application Controller - macros update";
    // A device reported this soon after start does not move the selection.
    static constexpr std::int64_t kNewDeviceQuietSeconds = 6;

    // As the root view makes it: on the process's application manager.
    explicit ApplicationController(QObject* parent = nullptr);
    // On the given application manager (the process's one when null), which must outlive it.
    explicit ApplicationController(ApplicationManager* app, QObject* parent = nullptr);
    // Leaves the store, deletes the device controllers (announcing the empty list) and the child
    // controllers.
    ~ApplicationController() override;

    // --- For the views --------------------------------------------------------------------------
    // The macro controller of that Name (of the selected device's family while one is selected);
    // null when none. It stays the program's.
    Q_INVOKABLE MacroController* getMacroController(QString controllerName);
    // Macros of the selected device's family and model (0 and 0 without a selection); a taken
    // Name is refused by the store. Each change the store takes and saves is sent to the executive
    // at once (the preferences, once), so a button bound to the macro follows it.
    Q_INVOKABLE void addMacro(QString macroName);
    Q_INVOKABLE void renameMacro(QString oldMacroName, QString macroName);
    Q_INVOKABLE void deleteMacro(QString macroName);
    // Whether a button of the selected device's family runs the macro of that Name, for any
    // model of the family and any program.
    Q_INVOKABLE bool isMacroRunByAButton(QString macroName) const;
    // The key input field's text of a Qt key code: "" for a modifier key on its own, else the
    // key's portable name with the modifiers its code carries ("F5", "Ctrl+A").
    Q_INVOKABLE QString getKeyStrFromQtKeyCode(int keyCode);
    // Whether an action can keep the Qt key `keyCode` (the preference files name every key they
    // store); the key fields refuse the others.
    Q_INVOKABLE bool isStorableKey(int keyCode) const;
    // The Qt key the key fields keep for a key press (keycodes::pressedKey): `qtKey` and
    // `nativeScanCode` as the key event gives them, whether Shift or AltGr was held, whether the key
    // is on the numeric pad.
    Q_INVOKABLE int keyOfKeyPress(int qtKey, quint32 nativeScanCode, bool levelShifted, bool keypad) const;
    // Adds a program profile with copies of the selected profile's actions. 0 when added and
    // saved (the executive is sent the preferences), else the bits of ErrorAddingContextConfigurationUi
    // (2 name taken, 4 path taken, 8 empty name or path), or 1 when added but not saved (nothing
    // is sent).
    Q_INVOKABLE int addApplicationContextConfiguration(QString configName, QString appPath);
    Q_INVOKABLE void deleteConfiguration(QString configName);
    // Rebuilds the profile lists now, as a preference notification does.
    Q_INVOKABLE void forceUpdatePrefs();
    Q_INVOKABLE void clearAllPreferences();
    // Erases the selected profile's actions of the selected device's model; nothing without a
    // selected device.
    Q_INVOKABLE void resetToDefaultActionsForCurrentAppContextAndSelectedDevModel();
    // Erases the actions of the profile `appContext` ("" the default one) for the model
    // `modelType`, whatever is selected now (the reset question's answer acts on what it named).
    Q_INVOKABLE void resetToDefaultActions(const QString& appContext, int modelType);
    // Selects the device controller of a model (1 to 18; 11 stands for 12 and 1 for 2); a
    // receiver's model selects nothing.
    Q_INVOKABLE void setSelectedProductByType(int modelType);
    // The root view's start-up delay ended: the start-up hook, then softwareUpdateCompleted after
    // an update ("-updateComplete").
    Q_INVOKABLE void uiIsCompleted();
    Q_INVOKABLE void showSecurityAndPrivacy();

    // --- For the program ---------------------------------------------------------------------------
    void setSelectedTab(int tab);
    // The store's notification, on the thread that changed the preferences.
    void onPreferencesUpdated() override;

    // The text of a cloud environment: "TEST", "LOCAL", else "PROD".
    static QString cloudEnvironmentText(CloudEnvironment environment);

    // --- Properties -------------------------------------------------------------------------------
    QQmlListProperty<DeviceController> listDeviceControllers();
    DeviceController* selectedDeviceController() const { return selected_; }
    // A receiver's controller is refused (the selection stays); null clears the selection.
    void setSelectedDeviceController(DeviceController* controller);
    AlertsController* alertsController() const { return alertsController_.get(); }
    int selectedProductType() const;
    int selectedProductModel() const;
    bool selectedProductIsMouseDevice() const;
    int selectedProductIndex() const;
    QStringList appContextList() const { return appContextNames_; }
    QStringList appContextListIcons() const { return appContextIcons_; }
    QString selectedAppContext() const { return selectedAppContext_; }
    void setSelectedAppContext(const QString& name);
    int indexSelectedAppContext() const;
    int countConnectedDevices() const;
    bool executiveRunning() const { return executiveRunning_; }
    int selectedTab() const { return selectedTab_; }
    QString appVersion() const;
    QString buildVersion() const;
    bool downloadPermission() const;
    void setDownloadPermission(bool allowed);
    bool installPermission() const;
    void setInstallPermission(bool allowed);
    bool configSyncPermission() const;
    void setConfigSyncPermission(bool allowed);
    bool checkUpdatesPermission() const;
    void setCheckUpdatesPermission(bool allowed);
    int checkUpdatesInterval() const;
    void setCheckUpdatesInterval(int index);
    QStringList checkUpdatesIntervals() const;
    QStringList checkNotificationsIntervals() const;
    int checkForNotificationsIntervalIndex() const;
    void setCheckForNotificationsIntervalIndex(int index);
    QString cloudEnvironment() const;
    AuthController* authController() const { return authController_.get(); }
    NotificationsController* notificationsController() const { return notificationsController_.get(); }
    ConfigSyncController* configSyncController() const { return configSyncController_.get(); }
    int currentUiThemeIndex() const;
    void setCurrentUiThemeIndex(int theme);
    QStringList listMacroNames() const;

signals:
    void listDeviceControllersUpdated();
    void selectedProductUpdated();
    void selectedTabUpdated();
    void macrosUpdated();
    void updateMacrosEvent();
    void alertsControllerUpdated();
    void prefsUpdated();
    void selectedAppContextUpdated();
    void connectedDevicesUpdated();
    void executiveRunningChanged();
    void appVersionChanged();
    void showSecurityAndPrivacyMessage();
    void showMoveAppMessage();
    void scrollToSelectedDeviceModel();
    void downloadPermissionUpdated();
    void installPermissionUpdated();
    void configSyncPermissionUpdated();
    void checkUpdatesUpdated();
    void checkUpdatesIntervalUpdated();
    void checkUpdatesIntervalsUpdated();
    void checkNotificationsIntervalsUpdated();
    void checkNotificationsIntervalIndexUpdated();
    void buildVersionChanged();
    void softwareUpdateCompleted();
    void cloudEnvironmentUpdated();
    void authControllerChanged();
    void notificationsControllerChanged();
    void configSyncControllerChanged();
    void currentThemeIndexChanged();

private:
    ApplicationSettings& settings() const;
    PreferencesManager& store() const;

    // The device controllers made anew from the catalogue, the selection kept by descriptor (else
    // the command line's model, else the first).
    void rebuildDeviceControllers();
    // The connected devices handed to every device controller, which are then sorted.
    void updateConnectedDevices();
    void onNewConnectedDevice(uint model);
    // The executive lost or back: the views are told.
    void onExecutiveReachableChanged(bool reachable);
    // Selects the first device controller of the model (11 read as 12, 1 as 2) when it is not the
    // selected one; nothing for a model outside 1 to 18 or a receiver's.
    void selectModel(int model);
    // Deletes every device controller; the selection goes with them.
    void deleteDeviceControllers();

    // The preference notification's work, on the interface thread.
    void rebuildPreferenceLists();
    // The macro controllers kept by macro key, new ones for new macros, and the Names by family.
    void rebuildMacroControllers();
    int selectedProductTypeOrNone() const { return selected_ ? selected_->productType() : 0; }
    // Sends the whole preferences to the executive.
    void sendPreferences() const;
    // Sends the executive the settings-update message.
    void sendSettingsUpdate() const;
    // A permission of the settings: a changed value is stored (the file saved), the executive is
    // told when it uses the permission itself, and `changed` is emitted; the stored value does
    // nothing.
    void changePermission(bool allowed, bool (ApplicationSettings::*read)() const,
                          void (ApplicationSettings::*write)(bool), void (ApplicationController::*changed)(),
                          bool executiveUsesIt);

    static qsizetype deviceControllerCount(QQmlListProperty<DeviceController>* list);
    static DeviceController* deviceControllerAt(QQmlListProperty<DeviceController>* list, qsizetype index);
    static void clearDeviceControllerList(QQmlListProperty<DeviceController>* list);

    ApplicationManager* const app_;
    std::shared_ptr<AlertsController> alertsController_;
    std::vector<DeviceController*> deviceControllers_; // owned
    QPointer<DeviceController> selected_;
    std::unique_ptr<AuthController> authController_;
    std::unique_ptr<NotificationsController> notificationsController_;
    std::unique_ptr<ConfigSyncController> configSyncController_;
    std::vector<std::shared_ptr<MacroController>> macroControllers_;
    std::map<int, QStringList> macroNamesByType_;
    QStringList appContextNames_;
    QStringList appContextIcons_;
    QString selectedAppContext_;
    int selectedTab_ = -1;
    // Whether the executive can be reached, as the views were last told.
    bool executiveRunning_ = true;
    ProgramIconCache programIcons_;
};
