#pragma once
// The language selection view's access to the interface language. Its `Languages` values are the
// language ids plus 2: the rows of the language list, whose first two rows are its title and a
// blank row.

#include <QObject>

class LocalizationManager;

class LocalizationController : public QObject {
    Q_OBJECT

public:
    enum Languages {
        English = 2,
        French = 3,
        German = 4,
        Italian = 5,
        Japanese = 6,
        Dutch = 7,
        Portuguese = 8,
        Spanish = 9,
        Norwegian = 10,
        Swedish = 11,
        Finnish = 12,
        Danish = 13,
    };
    Q_ENUM(Languages)

    // On the application manager's localization manager (how QML creates it).
    explicit LocalizationController(QObject* parent = nullptr);
    // On the given manager.
    explicit LocalizationController(LocalizationManager* manager, QObject* parent = nullptr);

    // A `Languages` value -> language id: French to Danish give 1 to 11, anything else English (0).
    static int languageOf(int index);
    // A language id -> its `Languages` value: 1 to 11 give French to Danish, anything else English.
    static int indexOf(int language);

    Q_INVOKABLE void selectLanguage(int lang);
    Q_INVOKABLE int getLanguageIndex() const;

private:
    LocalizationManager* manager() const;

    LocalizationManager* manager_ = nullptr;
};
