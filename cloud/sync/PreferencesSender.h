#pragma once
// How the configuration sync tells the executive that the preference file changed under it: the
// configuration program implements it with its IPC manager (the whole preferences as message 3);
// the cloud services know nothing of the IPC layer or Qt.

class PreferencesSender {
public:
    virtual ~PreferencesSender() = default;

    // Sends the whole preferences to the executive. Called on the thread that applied them (a
    // request's worker thread), with the sync procedure's mutex held: it must not block on the
    // interface thread.
    virtual void sendPreferences() = 0;
};
