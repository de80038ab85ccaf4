#pragma once
// One group of a macro's steps as the views show and edit it. Its macro controller makes one per
// group and binds it (setMacroGroup); the group controller keeps one step controller per step of
// the group, in the group's order, and composes a new step (the action in edit) until it is
// applied to the group.
//
// The controller holds the store's own group and step objects. Its lists follow the store: every
// store change that the views make ends in the store's notification, whose prefsUpdated signal of
// the application controller rebuilds the list, keeping the controller of every step that is
// still in the group (steps are matched by object, never by value). That rebuild runs inside the
// store call that caused it, so no operation uses a list position or a step controller it was
// given after a store call returns. Step controllers that a rebuild or a new composition lets go
// are deleted on a later turn of the event loop: a view's handler may still be running on one.
//
// Lives on the interface thread; the store and the IPC manager come from the macro controller's
// application manager. A group controller without a macro controller edits nothing.

#include "common/preferences/MacroGroupPreference.h"

#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <memory>
#include <vector>

#include "ui/macros/MacroGroupActionController.h"

class ApplicationManager;
class MacroController;
class PreferencesManager;

class MacroGroupController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<MacroGroupActionController> listMacroGroupActionControllers READ listMacroGroupActionControllers NOTIFY macroGroupChanged)
    Q_PROPERTY(MacroGroupActionController* editMacroAction READ editMacroAction NOTIFY macroActionEditChanged)
    Q_PROPERTY(bool extended READ extended WRITE setExtended NOTIFY macroGroupChanged)

public:
    // Unbound, folded.
    explicit MacroGroupController(QObject* parent = nullptr);
    // Deletes the step controllers with it.
    ~MacroGroupController() override;

    // --- For the macro controller ---------------------------------------------------------------------
    // Binds the group (another object than the bound one: with its macro controller, dropping every
    // step controller), rebuilds the step controllers, and emits macroGroupChanged when `notify`.
    void setMacroGroup(std::shared_ptr<MacroGroupPreference> group, MacroController* parent, bool notify);
    // Rebuilds on every prefsUpdated of the application controller (not owned).
    void connectToPreferencesUpdates(QObject* controller);
    // Stops following prefsUpdated: a controller that its macro controller let go.
    void disconnectFromPreferencesUpdates();
    std::shared_ptr<MacroGroupPreference> macroGroup() const { return group_; }
    // The family of the macro controller's macro; 0 without one.
    int macroDeviceType() const;
    // The application manager of the macro controller; null without one.
    ApplicationManager* applicationManager() const;
    // The step controllers, in the group's order.
    const std::vector<std::shared_ptr<MacroGroupActionController>>& actionControllers() const { return actions_; }

    // --- For the views --------------------------------------------------------------------------------
    // A new step (a click without wait, of this group) and its controller become the action in edit;
    // a previous one is dropped unstored.
    Q_INVOKABLE void generateNewMacroActionInEdit();
    // A valid action in edit is appended to the group, saved and sent to the executive; in any case
    // there is no action in edit afterwards (no signal for that).
    Q_INVOKABLE void applyEditSettings();
    // Moves a step within the group (the store's move rule), saves and sends.
    Q_INVOKABLE void moveActionFromToIndex(int fromIndex, int toIndex);
    // Removes the step of that controller from the group, saves and sends; nothing for a controller
    // that is not one of this group's.
    Q_INVOKABLE void deleteActionController(MacroGroupActionController* actionControllerToDelete);

    // --- Properties ---------------------------------------------------------------------------------------
    QQmlListProperty<MacroGroupActionController> listMacroGroupActionControllers();
    MacroGroupActionController* editMacroAction() const { return actionInEdit_.get(); }
    bool extended() const { return extended_; }
    // Emits macroGroupChanged only when the value changes.
    void setExtended(bool extended);

public slots:
    // A preference notification: rebuilds the step controllers, then macroGroupChanged.
    void onPrefsUpdated();

signals:
    void macroGroupChanged();
    void macroActionEditChanged();

private:
    // The step controllers matched to the group's steps by object; new ones for new steps.
    void rebuildActionControllers();
    // The application manager's store; null without a macro controller.
    PreferencesManager* store() const;
    // The store's operation, then the preferences to the executive; nothing without a store.
    template <typename Operation>
    void changeAndSend(Operation operation);

    static qsizetype actionControllerCount(QQmlListProperty<MacroGroupActionController>* list);
    static MacroGroupActionController* actionControllerAt(QQmlListProperty<MacroGroupActionController>* list,
                                                          qsizetype index);

    QPointer<MacroController> parent_; // not owned
    std::shared_ptr<MacroGroupPreference> group_;
    std::vector<std::shared_ptr<MacroGroupActionController>> actions_;
    std::shared_ptr<MacroGroupActionController> actionInEdit_;
    QPointer<QObject> applicationController_; // whose prefsUpdated this controller follows
    bool extended_ = false;
};
