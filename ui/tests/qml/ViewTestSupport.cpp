/*
 * Lets view tests see what views open and how alerts are answered, without leaving the process.
 * UrlRecorder takes over the handling of a fixed list of URL schemes for its lifetime.
 * AlertProducer raises alerts through a given controller and, as their observer, records each
 * button press or close as a line of text.
 */
#include "ViewTestSupport.h"

#include <QDesktopServices>
#include <memory>

namespace {

// Every scheme a view might hand to the system, also those it must refuse: a refused URL that
// still got through lands here instead of leaving the process.
const char* const kViewSchemes[] = {"http", "https", "mailto", "ms-settings", "file", "javascript"};

} // namespace

UrlRecorder::UrlRecorder()
{
    // Qt calls the handler by method name, so "openUrl" must stay a slot with this exact name.
    for (const char* scheme : kViewSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

UrlRecorder::~UrlRecorder()
{
    // Unset on destruction, so a later URL of these schemes is not sent to a destroyed object.
    for (const char* scheme : kViewSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlRecorder::clear()
{
    urls_.clear();
    // Each change emits urlsChanged, so QML bindings on urls read the list again.
    emit urlsChanged();
}

void UrlRecorder::openUrl(const QUrl& url)
{
    urls_ << url.toString();
    emit urlsChanged();
}

void AlertProducer::clear()
{
    events_.clear();
    emit eventsChanged();
}

bool AlertProducer::raise(AlertsController* controller, const QString& id, int type, const QString& title,
                          const QStringList& buttons, bool showClose)
{
    // A null controller raises nothing and gives false, the same answer as a refusal.
    if (controller == nullptr)
        return false;
    UiAlert::Buttons alertButtons;
    for (const QString& caption : buttons)
        alertButtons.push_back(std::make_shared<UiAlertButton>(caption, this));
    auto alert = std::make_shared<UiAlert>(id, title, QString(), std::move(alertButtons), this);
    alert->setType(type);
    alert->setShowClose(showClose);
    return controller->showAlert(alert);
}

void AlertProducer::alertButtonPressed(const QString& alertId, const QString& buttonText)
{
    // One line per press, for example "pressed a1 OK" for the alert "a1" and its button "OK".
    events_ << QStringLiteral("pressed %1 %2").arg(alertId, buttonText);
    emit eventsChanged();
}

void AlertProducer::alertClosed(const QString& alertId)
{
    events_ << QStringLiteral("closed %1").arg(alertId);
    emit eventsChanged();
}
