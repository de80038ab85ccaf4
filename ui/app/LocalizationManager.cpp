/*
 * Chooses the start language from the command line or from the stored settings, and switches the
 * application's single translator between catalogues. After a real change it asks the engine given
 * to setEngine to retranslate.
 */
#include "ui/app/LocalizationManager.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/system/ApplicationSettings.h"
#include "ui/app/CommandLineManager.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace {

constexpr int kEnglish = 0;
constexpr int kLastLanguage = 11;

} // namespace

LocalizationManager::LocalizationManager(ApplicationSettings& settings, const CommandLineManager& commandLine,
                                         QString catalogueFolder, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , commandLine_(commandLine)
    , catalogueFolder_(std::move(catalogueFolder))
    , translator_(new QTranslator(this))
{
}

void LocalizationManager::setEngine(QQmlEngine* engine)
{
    if (engine != nullptr)
        engine_ = engine;
}

void LocalizationManager::applyStartLanguage()
{
    const int fromCommandLine = commandLine_.language();
    // Compares against the command line's own no-language value (12), not this class's -1.
    setLanguage(fromCommandLine != CommandLineManager::kNoLanguage ? fromCommandLine
                                                                    : static_cast<int>(settings_.language()));
}

void LocalizationManager::setLanguage(int language)
{
    // A change means a different id within 0 to 11; for example, a first call with 0 from the
    // initial -1 counts as a change and removes the still-empty translator.
    const bool change = language != current_ && language >= kEnglish && language <= kLastLanguage;
    if (change) {
        // The translator is removed before it is reloaded, so English (0) ends with no catalogue
        // installed.
        QCoreApplication::removeTranslator(translator_);
        if (language != kEnglish) {
            const std::string& code = languageCode(static_cast<Language>(language));
            // A catalogue that cannot be loaded leaves the translator empty: English texts.
            (void)translator_->load(catalogueFolder_ + QStringLiteral("/translation_") + QString::fromStdString(code));
            QCoreApplication::installTranslator(translator_);
        }
    }
    current_ = language;
    settings_.setLanguage(static_cast<Language>(language));
    if (change && engine_ != nullptr)
        engine_->retranslate();
}
