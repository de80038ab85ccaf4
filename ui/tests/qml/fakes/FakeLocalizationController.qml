import QtQuick

// LocalizationController as the language window uses it: the current row (language + 2) and the
// selections recorded in `calls`.
QtObject {
    property int languageIndex: 2
    property var calls: []

    function getLanguageIndex() { return languageIndex }
    function selectLanguage(lang) {
        calls = calls.concat([lang])
        languageIndex = lang
    }
}
