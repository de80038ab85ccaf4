#pragma once
// The QML-facing object of one stored macro. The application controller makes one per macro,
// binds it (setMacro), and keeps it while the store keeps a macro of that key; the views reach it
// through ApplicationController::getMacroController.
//
// This is the part the application controller and its macro list need: the bound macro, its
// Name, key and family, and the refresh on every preference notification. Editing the macro's
// groups and steps comes with the macro editor.

#include "common/preferences/MacroPreference.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

class MacroController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY macroChanged)

public:
    // Unbound. Marked as owned by the program: the views receive it as an invokable's result, and
    // the QML engine must never free it.
    explicit MacroController(QObject* parent = nullptr);

    // Binds the macro (the store's own object); emits macroChanged when `notify`.
    void setMacro(std::shared_ptr<MacroPreference> macro, bool notify);
    // The object whose prefsUpdated signal refreshes this controller (not owned).
    void setApplicationController(QObject* controller);

    // The bound macro's key; "" when none is bound.
    std::string macroKey() const;
    // The bound macro's family (DeviceType); 0 when none is bound.
    int macroDeviceType() const;
    std::shared_ptr<MacroPreference> macro() const { return macro_; }

    // The macro's Name; "" when none is bound.
    QString name() const;

public slots:
    // A preference notification: the macro may have changed.
    void onPrefsUpdated();

signals:
    void macroChanged();

private:
    std::shared_ptr<MacroPreference> macro_;
    QPointer<QObject> applicationController_;
};
