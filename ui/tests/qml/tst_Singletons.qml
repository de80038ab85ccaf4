import QtQuick
import QtTest
import "qrc:/Ui" as Module
import "qrc:/Ui/Themes" as ThemesFolder
import "qrc:/Ui/Localization" as LocalizationFolder
import "qrc:/Ui/Actions" as ActionsFolder
import VelmoraApp 1.0 as App

// Each singleton is one object per engine, whether a view reaches it through the /Ui module
// definition, through a folder import ("../Themes" and the like) or through the module VelmoraApp
// that start-up registers: a second copy would keep an old theme or language in half of the views.
TestCase {
    name: "Singletons"

    function cleanup() {
        Module.VelmoraThemesManager.currentThemeIndex = 1
    }

    function test_oneObjectPerEngine() {
        compare(ThemesFolder.VelmoraThemesManager, Module.VelmoraThemesManager)
        compare(App.VelmoraThemesManager, Module.VelmoraThemesManager)
        compare(LocalizationFolder.Strings, Module.Strings)
        compare(App.Strings, Module.Strings)
        compare(ActionsFolder.UiActions, Module.UiActions)
        compare(ActionsFolder.UiActionsTypes, Module.UiActionsTypes)
    }

    function test_indexSetThroughOneImportIsReadThroughTheOther() {
        Module.VelmoraThemesManager.currentThemeIndex = 0
        compare(ThemesFolder.VelmoraThemesManager.currentThemeIndex, 0)
        compare(ThemesFolder.VelmoraThemesManager.mainBackgroundColor, Qt.color("#efefef"))
        ThemesFolder.VelmoraThemesManager.currentThemeIndex = 1
        compare(Module.VelmoraThemesManager.currentThemeIndex, 1)
        compare(Module.VelmoraThemesManager.mainBackgroundColor, Qt.color("#ffffff"))
        App.VelmoraThemesManager.currentThemeIndex = 0
        compare(ThemesFolder.VelmoraThemesManager.currentThemeIndex, 0)
    }
}
