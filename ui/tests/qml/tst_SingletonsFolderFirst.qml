import QtQuick
import QtTest
import "qrc:/Ui/Themes" as ThemesFolder
import "qrc:/Ui/Localization" as LocalizationFolder
import "qrc:/Ui" as Module

// As tst_Singletons, with the folder imports met first: a folder's own module definition makes the
// file a singleton there too, so the order in which the engine meets the two routes does not matter.
TestCase {
    name: "SingletonsFolderFirst"

    function test_oneObjectPerEngine() {
        ThemesFolder.VelmoraThemesManager.currentThemeIndex = 0
        compare(Module.VelmoraThemesManager, ThemesFolder.VelmoraThemesManager)
        compare(Module.VelmoraThemesManager.currentThemeIndex, 0)
        compare(Module.Strings, LocalizationFolder.Strings)
        ThemesFolder.VelmoraThemesManager.currentThemeIndex = 1
    }
}
