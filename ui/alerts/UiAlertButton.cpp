/*
 * Holds a button's caption, colours and observer, and forwards presses to that observer.
 */
#include "ui/alerts/UiAlertButton.h"

UiAlertButton::UiAlertButton(QString text, UiAlertObserver* observer)
    : text_(std::move(text))
    , observer_(observer)
{
}

void UiAlertButton::notifyPressed(const QString& alertId) const
{
    if (observer_ != nullptr && !alertId.isEmpty() && !text_.isEmpty())
        observer_->alertButtonPressed(alertId, text_);
}

bool UiAlertButton::isValid() const
{
    return !text_.isEmpty();
}
