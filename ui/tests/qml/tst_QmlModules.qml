import QtQuick
import QtTest
import PlatformInfo 1.0
import VelmoraUI 1.0

// What a view importing the program's modules can do: create the types the views write as
// elements (each further one joins the table when its class lands), and reach the one
// program-wide PlatformInfo object.
TestCase {
    name: "QmlModules"

    Component { id: applicationControllerElement; ApplicationController {} }
    Component { id: localizationControllerElement; LocalizationController {} }
    Component { id: softwareUpdateControllerElement; SoftwareUpdateController {} }
    Component { id: configSyncControllerElement; ConfigSyncController {} }
    Component { id: maskedMouseAreaElement; MaskedMouseArea {} }
    Component {
        id: platformInfoReader
        QtObject {
            property var info: PlatformInfo
            property bool windows: PlatformInfo.platformType === PlatformInfo.Windows
        }
    }

    function test_elementsOfVelmoraUI_data() {
        return [
            { tag: "ApplicationController", element: applicationControllerElement },
            { tag: "LocalizationController", element: localizationControllerElement },
            { tag: "SoftwareUpdateController", element: softwareUpdateControllerElement },
            { tag: "ConfigSyncController", element: configSyncControllerElement },
            { tag: "MaskedMouseArea", element: maskedMouseAreaElement },
        ]
    }
    function test_elementsOfVelmoraUI(data) {
        const object = createTemporaryObject(data.element, this)
        verify(object !== null, "no " + data.tag)
        // A registered type shows its own name.
        verify(String(object).startsWith(data.tag + "("), String(object))
    }

    function test_theMaskedMouseAreaStartsEmpty() {
        const area = createTemporaryObject(maskedMouseAreaElement, this, { width: 10, height: 10 })
        compare(area.pressed, false)
        compare(area.containsMouse, false)
        compare(area.maskSource, "")
        compare(area.alphaThreshold, 0)
        // No mask: nothing hits, even inside the item.
        verify(!area.contains(Qt.point(5, 5)))
        verify(!area.contains(Qt.point(NaN, 5)))
    }

    function test_platformInfoIsTheProgramObject() {
        compare(PlatformInfo.platformType, PlatformInfo.Windows)
        const first = createTemporaryObject(platformInfoReader, this)
        const second = createTemporaryObject(platformInfoReader, this)
        verify(first.windows)
        verify(first.info === second.info)
        verify(first.info === programPlatformInfo)
    }
}
