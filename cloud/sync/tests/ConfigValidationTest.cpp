// Which preference documents the configuration sync lets through in either direction.

#include "cloud/sync/ConfigSyncProcedure.h"
#include "common/catalogue/KeyCatalogue.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Builds the baseline that every table case starts from and that must validate as it stands. Its
// global action names an unknown family and type, so the "as it is" case also shows that such a
// global action does not make the document fail.
json validDocument()
{
    return json::parse(R"({
        "MajorVersion": 1, "MinorVersion": 2, "Comment": "valid",
        "AppContextConfigurations": [{"ConfigName": "Editor", "ProgramContextPath": "/usr/bin/editor"}],
        "Macros": [{"Name": "Zoom", "DeviceType": "drevano", "MacroGroups": []}],
        "GlobalPreferences": {
            "Settings": [{"Sensitivity": 40}],
            "Actions": [{"DeviceType": "nothing known", "ActionType": "no such type"}]
        },
        "CustomPreferences": {
            "Settings": [{"DeviceType": "drevano", "DeviceModel": "all", "ScrollSpeed": 12}],
            "Actions": [{"DeviceType": "drevano", "DeviceButton": "MOUSEBUTTON_1", "ActionType": "click",
                         "AppContextConfig": "Editor"}]
        }
    })");
}

TEST(ConfigValidationTest, ADocumentPassesWhenItsVersionContextsSettingsAndCustomActionsRead)
{
    fillKeyCodeByName();
    struct Case {
        const char* what;
        const char* pointer; // the member changed, as a JSON pointer
        json value;          // null: the member is removed
        bool valid;
        const char* logged;  // "" for no line
    };
    // Each case changes one member of a fresh baseline. The expectations show that a wrongly typed
    // MajorVersion or MinorVersion is logged, while an out-of-range value is rejected without a
    // checked line.
    const Case cases[] = {
        {"as it is", "/Comment", "valid", true, ""},
        {"no MajorVersion", "/MajorVersion", nullptr, false, "Error finding MajorVersion"},
        {"MajorVersion as a float", "/MajorVersion", 1.0, false, "Error finding MajorVersion"},
        {"MajorVersion 0", "/MajorVersion", 0, false, ""},
        {"no MinorVersion", "/MinorVersion", nullptr, false, "Error finding MinorVersion"},
        {"MinorVersion as text", "/MinorVersion", "2", false, "Error finding MinorVersion"},
        {"MinorVersion below 0", "/MinorVersion", -1, false, ""},
        {"MinorVersion 0", "/MinorVersion", 0, true, ""},
        {"no comment", "/Comment", nullptr, true, ""},
        {"a context without a name", "/AppContextConfigurations/0/ConfigName", "", false, ""},
        {"a context that is no object", "/AppContextConfigurations/0", 3, false, ""},
        {"contexts not an array", "/AppContextConfigurations", "none", true, ""},
        {"a global setting of no known family", "/GlobalPreferences/Settings/0/DeviceType", "nothing known", false,
         ""},
        {"a custom setting of no known family", "/CustomPreferences/Settings/0/DeviceType", "all", false, ""},
        {"a custom action of no known family", "/CustomPreferences/Actions/0/DeviceType", "all", false, ""},
        {"an unknown action type reads as disabled", "/CustomPreferences/Actions/0/ActionType", "juggle", true, ""},
        {"a custom action without a type", "/CustomPreferences/Actions/0/ActionType", nullptr, false, ""},
        {"custom actions not an array", "/CustomPreferences/Actions", json::object(), true, ""},
        {"no custom section", "/CustomPreferences", nullptr, true, ""},
        {"a custom section that is no object", "/CustomPreferences", json::array(), true, ""},
        {"a macro that would not read is not examined", "/Macros/0/DeviceType", "all", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json document = validDocument();
        const json::json_pointer pointer(c.pointer);
        // A null value removes the member by erasing the last token from its parent. For
        // "/AppContextConfigurations/0/ConfigName" the parent is "/AppContextConfigurations/0" and
        // the key is "ConfigName"; for "/MajorVersion" the parent is the root. Any other value
        // replaces the member in place through the pointer.
        if (c.value.is_null())
            document[pointer.parent_pointer()].erase(pointer.back());
        else
            document[pointer] = c.value;
        // Stdout is captured around the single call, so the search below sees only the lines this
        // validation printed.
        testing::internal::CaptureStdout();
        const bool valid = ConfigSyncProcedure::validateDocument(document);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(valid, c.valid);
        // An empty expectation skips the search, so it does not check that nothing was printed.
        if (*c.logged != '\0') {
            EXPECT_NE(log.find(std::string("E: ") + c.logged), std::string::npos) << log;
        }
    }
    // Input that is not an object is rejected as a whole, even an array holding one valid
    // document.
    for (const json& notAnObject : {json::array({validDocument()}), json(nullptr), json("document")})
        EXPECT_FALSE(ConfigSyncProcedure::validateDocument(notAnObject));
}

TEST(ConfigValidationTest, AFileThatCannotBeReadOrParsedIsLoggedByItsPath)
{
    // Each file lives in a temporary directory, and each write returns the path that the cases
    // below load.
    testsupport::TempDir dir;
    // The baseline is pretty-printed, so a valid file on disk loads and validates the same way as
    // the in-memory document.
    const std::string good = dir.write("good.json", validDocument().dump(4)).string();
    const std::string broken = dir.write("broken.json", "{\"MajorVersion\": 1,").string();
    // The text holds two complete top-level values, so the parse is expected to fail on the
    // content after the first one.
    const std::string twoValues = dir.write("two.json", "{} {}").string();
    // This path is never written, so it exercises the load error rather than the parse error.
    const std::string missing = (dir / "missing.json").string();
    struct Case {
        std::string path;
        bool valid;
        std::string logged;
    };
    // The expected lines separate the stages: an empty path is refused before any load, and a
    // missing file or a directory fails at loading. Truncated or doubled JSON fails at parsing,
    // and each of these messages ends with the path that was given.
    const Case cases[] = {
        {good, true, ""},
        {"", false, "Unable to load JSON from an empty path!"},
        {missing, false, "Error loading file: " + missing},
        {dir.str(), false, "Error loading file: " + dir.str()},
        {broken, false, "Error parse file: " + broken},
        {twoValues, false, "Error parse file: " + twoValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStdout();
        const bool valid = ConfigSyncProcedure::validateConfigFile(c.path);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(valid, c.valid);
        // Only the valid file expects no line, and for it the search is skipped.
        if (!c.logged.empty()) {
            EXPECT_NE(log.find("E: " + c.logged), std::string::npos) << log;
        }
    }
}

} // namespace
