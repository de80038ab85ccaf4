#pragma once
// The QML-facing object of one stored macro. The application controller makes one per macro,
// binds it (setMacro), and keeps it while the store keeps a macro of that key; the views reach it
// through ApplicationController::getMacroController.
//
// It keeps one group controller per group of the macro, in the macro's order, and edits the
// macro's group list through the store. Its list follows the store: every store change ends in the
// store's notification, whose prefsUpdated signal of the application controller rebuilds the list,
// keeping the controller of every group that is still in the macro (groups are matched by object,
// never by value). That rebuild runs inside the store call that caused it, so no operation uses a
// list position after a store call returns. Group controllers that a rebuild lets go are deleted on
// a later turn of the event loop: a view's handler may still be running on one.
//
// Lives on the interface thread; the store and the IPC manager come from its application manager.

#include "common/preferences/MacroPreference.h"
#include "ui/macros/MacroGroupController.h"

#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class ApplicationManager;
class PreferencesManager;

class MacroController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY macroChanged)
    Q_PROPERTY(QQmlListProperty<MacroGroupController> listMacroGroupControllers READ listMacroGroupControllers NOTIFY macroChanged)

public:
    // Unbound, on the process's application manager. Marked as owned by the program: the views
    // receive it as an invokable's result, and the QML engine must never free it.
    explicit MacroController(QObject* parent = nullptr);
    // On the given application manager (the process's one when null), which must outlive it.
    explicit MacroController(ApplicationManager* app, QObject* parent = nullptr);
    // Deletes the group controllers with it.
    ~MacroController() override;

    // Binds the macro (the store's own object; another object than the bound one drops every group
    // controller), rebuilds the group controllers, and emits macroChanged when `notify`.
    void setMacro(std::shared_ptr<MacroPreference> macro, bool notify);
    // The object whose prefsUpdated signal refreshes this controller and its group controllers
    // (not owned).
    void setApplicationController(QObject* controller);

    // The bound macro's key; "" when none is bound.
    std::string macroKey() const;
    // The bound macro's family (DeviceType); 0 when none is bound.
    int macroDeviceType() const;
    std::shared_ptr<MacroPreference> macro() const { return macro_; }
    ApplicationManager& applicationManager() const;
    // The group controllers, in the macro's order.
    const std::vector<std::shared_ptr<MacroGroupController>>& groupControllers() const { return groups_; }

    // --- For the views --------------------------------------------------------------------------------
    // Appends a new empty group, saves and sends the preferences to the executive.
    Q_INVOKABLE void addNewMacroGroup();
    // Removes the group shown at `index`, saves and sends; nothing for an index outside the list.
    Q_INVOKABLE void deleteMacroGroup(int index);
    // Moves a group (the store's move rule), saves and sends, also when nothing moved.
    Q_INVOKABLE void moveGroupFromToIndex(int fromIndex, int toIndex);

    // The macro's Name; "" when none is bound.
    QString name() const;
    QQmlListProperty<MacroGroupController> listMacroGroupControllers();

public slots:
    // A preference notification: rebuilds the group controllers, then macroChanged.
    void onPrefsUpdated();

signals:
    void macroChanged();

private:
    PreferencesManager& store() const;
    // Runs `use` with the store as the one the macro records lock, and returns its result.
    template <typename Use>
    decltype(auto) inStore(Use use) const;
    // The group controllers matched to the macro's groups by object; new ones for new groups.
    void rebuildGroupControllers();
    // Lets go of group controllers: they stop following the store and go later.
    static void release(std::vector<std::shared_ptr<MacroGroupController>> controllers);
    // The preferences to the executive.
    void sendPreferences() const;

    static qsizetype groupControllerCount(QQmlListProperty<MacroGroupController>* list);
    static MacroGroupController* groupControllerAt(QQmlListProperty<MacroGroupController>* list, qsizetype index);

    ApplicationManager* const app_; // null: the process's
    std::shared_ptr<MacroPreference> macro_;
    std::vector<std::shared_ptr<MacroGroupController>> groups_;
    QPointer<QObject> applicationController_;
};
