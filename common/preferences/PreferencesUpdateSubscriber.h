#pragma once
// Told by the preferences store after the configuration changed, on the thread that changed it.

class PreferencesUpdateSubscriber {
public:
    virtual ~PreferencesUpdateSubscriber() = default;
    virtual void onPreferencesUpdated() = 0;

protected:
    PreferencesUpdateSubscriber() = default;
    PreferencesUpdateSubscriber(const PreferencesUpdateSubscriber&) = default;
    PreferencesUpdateSubscriber& operator=(const PreferencesUpdateSubscriber&) = default;
};
