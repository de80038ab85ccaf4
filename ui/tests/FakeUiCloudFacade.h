#pragma once
// Cloud facade for tests: records every step as one line, e.g. "initialiseCache",
// "setUpdatePermissions 1 0", "checkForSoftwareUpdates 3.3.0 Win 116 0", "setNotificationTypesFilter 1,2,3",
// "setNotificationCheckInterval 600 wake" (" wake" only when asked to wake the worker).
// With `echo`, each line is also printed as "cloud: <line>" (for a test program whose output a
// test reads).

#include "ui/UiCloudFacade.h"

#include <cstdio>
#include <string>
#include <vector>

class FakeUiCloudFacade final : public UiCloudFacade {
public:
    std::vector<std::string> calls;
    bool echo = false;

    void initialiseCache() override { note("initialiseCache"); }
    void initHttp() override { note("initHttp"); }
    void createSignIn() override { note("createSignIn"); }
    void setUpdatePermissions(bool download, bool install) override
    {
        note("setUpdatePermissions " + flag(download) + " " + flag(install));
    }
    void checkForSoftwareUpdates(const std::string& version, const std::string& platform, const std::string& build,
                                 bool manual) override
    {
        note("checkForSoftwareUpdates " + version + " " + platform + " " + build + " " + flag(manual));
    }
    void autoLogin() override { note("autoLogin"); }
    void setNotificationPlatformsFilter(int mask) override { note("setNotificationPlatformsFilter " + std::to_string(mask)); }
    void setNotificationTypesFilter(const std::vector<int>& types) override
    {
        std::string list;
        for (const int t : types)
            list += (list.empty() ? "" : ",") + std::to_string(t);
        note("setNotificationTypesFilter " + list);
    }
    void checkNotificationsNow() override { note("checkNotificationsNow"); }
    void setNotificationCheckInterval(int seconds, bool wake) override
    {
        note("setNotificationCheckInterval " + std::to_string(seconds) + (wake ? " wake" : ""));
    }
    void startNotifications() override { note("startNotifications"); }

private:
    static std::string flag(bool b) { return b ? "1" : "0"; }
    void note(std::string call)
    {
        if (echo) {
            std::printf("cloud: %s\n", call.c_str());
            std::fflush(stdout);
        }
        calls.push_back(std::move(call));
    }
};
