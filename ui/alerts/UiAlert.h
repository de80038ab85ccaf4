#pragma once
// The program-side record of one alert box: its kind, identifier, texts, close button and buttons,
// and whom to tell when it closes. A producer hands it to AlertsController::showAlert, which keeps
// it pending until the box closes.

#include "ui/alerts/UiAlertButton.h"
#include "ui/alerts/UiAlertObserver.h"

#include <QObject>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class UiAlert : public QObject {
    Q_OBJECT

public:
    // The alerts container's kinds of box.
    enum Type { Normal = 1, TextInput = 2 };

    using Buttons = std::vector<std::shared_ptr<UiAlertButton>>;

    // Made without parent. The observer is not owned and must outlive the alert's time pending.
    explicit UiAlert(QString id = {}, QString title = {}, QString description = {}, Buttons buttons = {},
                     UiAlertObserver* observer = nullptr);

    int type() const { return type_; }
    QString id() const { return id_; }
    QString title() const { return title_; }
    QString description() const { return description_; }
    // A fourth text, which nothing shows yet.
    QString furtherText() const { return furtherText_; }
    bool showClose() const { return showClose_; }
    const Buttons& buttons() const { return buttons_; }
    void setType(int type) { type_ = type; }
    void setFurtherText(QString text) { furtherText_ = std::move(text); }
    void setShowClose(bool show) { showClose_ = show; }
    void setObserver(UiAlertObserver* observer) { observer_ = observer; }

    // The first button captioned exactly `text`; null for none and for an empty text.
    std::shared_ptr<UiAlertButton> buttonByText(const QString& text) const;
    // Tells the observer that the alert closed; nothing without an observer or an id.
    void notifyClosed() const;
    // A box needs a title, and a button or its close button to leave it by.
    virtual bool isValid() const;

private:
    int type_ = Normal;
    QString id_;
    QString title_;
    QString description_;
    QString furtherText_;
    bool showClose_ = true;
    Buttons buttons_;
    UiAlertObserver* observer_;
};
