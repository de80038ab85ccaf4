/*
 * Holds one alert's data. The button lookup, close notice and validity check read only the fields
 * set by the constructor and setters.
 */
#include "ui/alerts/UiAlert.h"

UiAlert::UiAlert(QString id, QString title, QString description, Buttons buttons, UiAlertObserver* observer)
    : id_(std::move(id))
    , title_(std::move(title))
    , description_(std::move(description))
    , buttons_(std::move(buttons))
    , observer_(observer)
{
}

std::shared_ptr<UiAlertButton> UiAlert::buttonByText(const QString& text) const
{
    if (text.isEmpty())
        return nullptr;
    for (const std::shared_ptr<UiAlertButton>& button : buttons_)
        if (button && button->text() == text)
            return button;
    return nullptr;
}

void UiAlert::notifyClosed() const
{
    if (observer_ != nullptr && !id_.isEmpty())
        observer_->alertClosed(id_);
}

bool UiAlert::isValid() const
{
    // Title "Update" with no buttons is valid while showClose keeps its default true, and invalid
    // once it is set false.
    return !title_.isEmpty() && (!buttons_.empty() || showClose_);
}
