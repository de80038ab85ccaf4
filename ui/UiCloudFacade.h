#pragma once
// What the configuration program's start-up asks of the cloud services (cache, HTTP, sign-in,
// software updates, notifications). The application manager calls each step through this narrow
// face; an implementation skips a step whose service does not exist.

#include <string>
#include <vector>

class UiCloudFacade {
public:
    virtual ~UiCloudFacade() = default;

    // --- When the services start (ApplicationManager::init) ---
    // Opens the local cache database.
    virtual void initialiseCache() = 0;
    // Initialises the HTTP library once for the process.
    virtual void initHttp() = 0;
    // Creates the sign-in object.
    virtual void createSignIn() = 0;
    // The permissions that later software update procedures receive.
    virtual void setUpdatePermissions(bool download, bool install) = 0;

    // --- When the interface is ready (ApplicationManager::onUiReady) ---
    // Starts a software update check with the program's version ("3.3.0"), platform ("Win") and
    // build ("116"); `manual` tells whether the user asked for it.
    virtual void checkForSoftwareUpdates(const std::string& version, const std::string& platform,
                                         const std::string& build, bool manual) = 0;
    // Signs in again with the stored refresh token.
    virtual void autoLogin() = 0;
    // The notification polling, step by step.
    virtual void setNotificationPlatformsFilter(int mask) = 0;
    virtual void setNotificationTypesFilter(const std::vector<int>& types) = 0;
    virtual void checkNotificationsNow() = 0;
    // The interval of the notification checks (0: none); `wake` wakes the waiting worker, so a
    // changed interval takes effect at once (the settings view's change) rather than after the
    // current wait (start-up).
    virtual void setNotificationCheckInterval(int seconds, bool wake) = 0;
    virtual void startNotifications() = 0;
};

// No cloud service in this build: every step is skipped.
class NullUiCloudFacade final : public UiCloudFacade {
public:
    void initialiseCache() override {}
    void initHttp() override {}
    void createSignIn() override {}
    void setUpdatePermissions(bool, bool) override {}
    void checkForSoftwareUpdates(const std::string&, const std::string&, const std::string&, bool) override {}
    void autoLogin() override {}
    void setNotificationPlatformsFilter(int) override {}
    void setNotificationTypesFilter(const std::vector<int>&) override {}
    void checkNotificationsNow() override {}
    void setNotificationCheckInterval(int, bool) override {}
    void startNotifications() override {}
};
