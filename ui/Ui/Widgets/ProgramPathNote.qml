import QtQuick
import PlatformInfo 1.0
import "../Themes"
import "../Localization"

// The note under a program path field: shown while the path names no program on this computer.
// The path stays allowed (the program may be installed later); the note only says so, in the words
// of its field (by default those of a program to run; a program's configuration sets its own).
Text {
    id: note

    property string path: ""
    readonly property bool programMissing: path.trim() !== "" && !PlatformInfo.programExists(path.trim())

    visible: programMissing
    text: Strings.programNotFoundNote
    wrapMode: Text.WordWrap
    color: VelmoraThemesManager.descriptionGreyColor
    font.family: VelmoraThemesManager.defaultNormalFontFamily
    font.pixelSize: 11
}
