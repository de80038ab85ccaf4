#pragma once
// The macro editing's tests: an application controller on the test services with
// tests/data/macros/macros.json loaded, its IPC client connected to the scripted peer, and ways to
// reach the macro, group and step controllers it publishes.
//
// macros.json: "Zoom" (Drevano) with groups A (1: Ctrl+A key press, click waiting 500 ms, paste
// waiting 10 s), B (2: copy), C (3: empty) and D (4: a program waiting 2 ms); "Type" (keyboard)
// with group 10 (copy); "Swipe" (touchpad) with group 20 (click).

#include "ui/macros/MacroController.h"
#include "ui/macros/MacroGroupActionController.h"
#include "ui/macros/MacroGroupController.h"

#include "AppControllerTestSupport.h"

#include <QPointer>
#include <fstream>
#include <vector>

namespace uitest {

struct MacroFixture : AppControllerFixture {
    MacroFixture()
    {
        loadPreferences("macros/macros.json");
        connected = connectIpc();
        runPostedEvents();
    }

    MacroController* macro(const QString& name) { return c().getMacroController(name); }
    MacroGroupController* group(const QString& macroName, std::size_t index)
    {
        MacroController* m = macro(macroName);
        return m != nullptr && index < m->groupControllers().size() ? m->groupControllers()[index].get() : nullptr;
    }
    MacroGroupActionController* step(const QString& macroName, std::size_t group, std::size_t index)
    {
        MacroGroupController* g = this->group(macroName, group);
        return g != nullptr && index < g->actionControllers().size() ? g->actionControllers()[index].get() : nullptr;
    }
    // A new step in composition in the first group of the macro.
    MacroGroupActionController* newStep(const QString& macroName)
    {
        MacroGroupController* g = group(macroName, 0);
        g->generateNewMacroActionInEdit();
        return g->editMacroAction();
    }

    // The group IDs of a macro in the store, in order.
    std::vector<std::uint32_t> storedGroupIds(const QString& macroName)
    {
        std::vector<std::uint32_t> ids;
        for (const auto& g : services.store->asCurrent([&] { return macro(macroName)->macro()->getGroups(); }))
            ids.push_back(g->getMacroGroupID());
        return ids;
    }
    // The group controllers of a macro, in order.
    std::vector<MacroGroupController*> groupControllers(const QString& macroName)
    {
        std::vector<MacroGroupController*> out;
        for (const auto& g : macro(macroName)->groupControllers())
            out.push_back(g.get());
        return out;
    }

    fs::path userFile() const { return services.userFolder / kDefaultPreferencesFileName; }
    // The saved file's macro of that Name; null when the file or the macro is not there.
    json savedMacro(const std::string& name) const
    {
        std::ifstream in(userFile());
        const json document = json::parse(in, nullptr, false);
        if (document.is_object() && document.contains("Macros"))
            for (const json& m : document["Macros"])
                if (m.value("Name", "") == name)
                    return m;
        return nullptr;
    }

    bool connected = false;
};

} // namespace uitest
