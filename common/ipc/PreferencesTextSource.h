#pragma once
// Where the text of the preferences document comes from when the configuration program sends
// it to the executive (the preferences store implements this).

#include <string>

class PreferencesTextSource {
public:
    virtual ~PreferencesTextSource() = default;

    // The whole preferences document as compact JSON text. Called from any thread, the IPC
    // reader thread included.
    virtual std::string toJsonText() = 0;
};
