/*
 * Converts between the language list's row values and the localization manager's language ids, and
 * forwards selections to the manager given at construction or, without one, to the application
 * manager's.
 */
#include "ui/app/LocalizationController.h"

#include "ui/app/ApplicationManager.h"
#include "ui/app/LocalizationManager.h"

LocalizationController::LocalizationController(QObject* parent)
    : QObject(parent)
{
}

LocalizationController::LocalizationController(LocalizationManager* manager, QObject* parent)
    : QObject(parent)
    , manager_(manager)
{
}

int LocalizationController::languageOf(int index)
{
    return index >= French && index <= Danish ? index - English : 0;
}

int LocalizationController::indexOf(int language)
{
    return language >= 1 && language <= 11 ? language + English : English;
}

LocalizationManager* LocalizationController::manager() const
{
    return manager_ != nullptr ? manager_ : ApplicationManager::instance().localizationManager().get();
}

void LocalizationController::selectLanguage(int lang)
{
    if (LocalizationManager* m = manager())
        m->setLanguage(languageOf(lang));
}

int LocalizationController::getLanguageIndex() const
{
    const LocalizationManager* m = manager();
    // With no manager, or with the manager's -1 before any language is applied, the row falls back
    // to English: indexOf(-1) gives 2.
    return indexOf(m != nullptr ? m->currentLanguage() : 0);
}
