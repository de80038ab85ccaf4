#pragma once
// The interface language: installs the chosen language's translation catalogue into the
// application, makes the QML engine re-evaluate its translated texts, and stores the choice in the
// application settings. English is the untranslated source text and has no catalogue.

#include <QObject>
#include <QString>
#include <QTranslator>

class ApplicationSettings;
class CommandLineManager;
class QQmlEngine;

class LocalizationManager : public QObject {
    Q_OBJECT

public:
    // Where the catalogues "translation_<code>.qm" of languages 1 to 11 are.
    static constexpr const char* kCatalogueFolder = ":/Ui/Localization/Translations";
    // The current language before the first one is applied (outside 0 to 11).
    static constexpr int kNoLanguage = -1;

    LocalizationManager(ApplicationSettings& settings, const CommandLineManager& commandLine,
                        QString catalogueFolder = QString::fromLatin1(kCatalogueFolder),
                        QObject* parent = nullptr);

    // The engine to retranslate on each change; a null engine is ignored.
    void setEngine(QQmlEngine* engine);
    // The command line's language when it named one, else the stored one.
    void applyStartLanguage();
    // A new language 0 to 11 replaces the installed catalogue (a catalogue that cannot be loaded
    // leaves the English texts), retranslates the engine and is stored; the current language again,
    // or an id outside 0 to 11, is only remembered and stored.
    void setLanguage(int language);

    int currentLanguage() const { return current_; }

private:
    ApplicationSettings& settings_;
    const CommandLineManager& commandLine_;
    QString catalogueFolder_;
    QTranslator* translator_;
    QQmlEngine* engine_ = nullptr;
    int current_ = kNoLanguage;
};
