/*
 * Builds one fixed nlohmann JSON document, so every benchmark run measures the same input. Each of
 * the 20 contexts gets one action per button (0 to 41) for each of the 15 models: 20 × 15 × 42 =
 * 12,600 action records. There is one setting per model, and 50 macros of 3 groups with 4 key
 * steps each. Families and names come from the device catalogue, so the document is valid for the
 * loader.
 */
#pragma once
// The large preference document the benchmarks measure: 20 program contexts, every button of 15
// models bound in each, plus 50 macros of three groups each.

#include "common/catalogue/DeviceCatalogue.h"
#include "common/preferences/PreferenceJsonInterface.h"

#include <string>

namespace prefsbench {

inline constexpr int kContexts = 20;
inline constexpr int kMacros = 50;
inline constexpr int kModels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18};

inline std::string programPath(int context)
{
    // Uses backslashes. The benchmark asks with forward slashes for context 7.
    return "C:\\Program Files\\Vendor " + std::to_string(context) + "\\program.exe";
}

inline json largeDocument()
{
    json contexts = json::array();
    for (int c = 0; c < kContexts; ++c)
        contexts.push_back({{"ConfigName", "Program " + std::to_string(c)}, {"ProgramContextPath", programPath(c)}});

    json macros = json::array();
    for (int m = 0; m < kMacros; ++m) {
        json groups = json::array();
        for (int g = 1; g <= 3; ++g) {
            json steps = json::array();
            for (int s = 0; s < 4; ++s)
                steps.push_back({{"ActionType", "keypress"}, {"KeyCode", "KEY_A"}, {"UseCtrl", s % 2 == 0}});
            groups.push_back({{"MacroGroupID", g}, {"Actions", steps}});
        }
        macros.push_back({{"Name", "Macro " + std::to_string(m)}, {"DeviceType", "drevano"}, {"MacroGroups", groups}});
    }

    json actions = json::array();
    const char* types[] = {"click", "keypress", "copy", "paste", "RunMacro", "command"};
    for (int c = 0; c < kContexts; ++c) {
        for (const int model : kModels) {
            const auto family = modelDeviceTypes().at(static_cast<DeviceModel>(model));
            for (int button = 0; button < 42; ++button) {
                // Cycles the six action types. For example, context 0, model 3 and button 4 give
                // (0+3+4) % 6 = 1, which is "keypress".
                const char* type = types[(c + model + button) % 6];
                actions.push_back({
                    {"DeviceType", deviceTypeName(family)},
                    {"DeviceModel", deviceModelName(static_cast<DeviceModel>(model))},
                    {"DeviceButton", deviceButtonName(static_cast<DeviceButton>(button))},
                    {"ActionType", type},
                    {"KeyCode", "KEY_F5"},
                    {"MacroToRun", "Macro " + std::to_string(button)},
                    {"Command", "C:\\Tools\\tool.exe"},
                    {"AppContextConfig", "Program " + std::to_string(c)},
                    {"AppWindowName", button % 7 == 0 ? "Document - Editor" : ""},
                });
            }
        }
    }
    json settings = json::array();
    for (const int model : kModels) {
        const auto family = modelDeviceTypes().at(static_cast<DeviceModel>(model));
        settings.push_back({{"DeviceType", deviceTypeName(family)},
                            {"DeviceModel", deviceModelName(static_cast<DeviceModel>(model))},
                            {"Sensitivity", 40 + model}});
    }
    return {{"MajorVersion", 1}, {"MinorVersion", 2}, {"Comment", "benchmark"},
            {"AppContextConfigurations", contexts}, {"Macros", macros},
            {"CustomPreferences", {{"Settings", settings}, {"Actions", actions}}}};
}

} // namespace prefsbench
