#pragma once
// One button of an alert box: its caption, which identifies it within its alert, the colours and
// predefined action the alerts container takes from it, and whom to tell when it is pressed.

#include "ui/alerts/UiAlertObserver.h"

#include <QObject>
#include <QString>
#include <utility>

class UiAlertButton : public QObject {
    Q_OBJECT

public:
    // Made without parent; alerts hold their buttons through shared pointers. The observer is not
    // owned and must outlive the button's alert.
    explicit UiAlertButton(QString text = {}, UiAlertObserver* observer = nullptr);

    QString text() const { return text_; }
    // The container's "txtColor", "bckColor", "clkColor" and "predefinedAction" ("close" closes
    // the box without telling anybody).
    QString textColor() const { return textColor_; }
    QString backgroundColor() const { return backgroundColor_; }
    QString clickColor() const { return clickColor_; }
    QString predefinedAction() const { return predefinedAction_; }
    void setTextColor(QString colour) { textColor_ = std::move(colour); }
    void setBackgroundColor(QString colour) { backgroundColor_ = std::move(colour); }
    void setClickColor(QString colour) { clickColor_ = std::move(colour); }
    void setPredefinedAction(QString action) { predefinedAction_ = std::move(action); }
    void setObserver(UiAlertObserver* observer) { observer_ = observer; }

    // Tells the observer that the button was pressed in alert `alertId`; nothing without an
    // observer, an alert id or a caption.
    void notifyPressed(const QString& alertId) const;
    // A button needs a caption.
    virtual bool isValid() const;

private:
    QString text_;
    QString textColor_;
    QString backgroundColor_;
    QString clickColor_;
    QString predefinedAction_;
    UiAlertObserver* observer_;
};
