import QtQuick
import VelmoraUI 1.0
import "../../Localization"
import ".."

// The repetition chooser of the button action windows over Strings.repetitionsOptionsLabels. Each
// row stands for a repeat type (DeviceButtonController.RepetitionUI): rows 0 to 3 for the types 1
// to 4, rows 5 to 14 for the same numbers, rows 16 to 21 for 15 to 20, row 23 for Custom; rows 4,
// 15 and 22 are separators. The store keeps no repetition for "Hold Down and Auto-Repeat" (row 2)
// nor for "Custom" (row 23): choosing one would be dropped without a word and the window would
// later show another row, so both keep their labels but can't be chosen.
VelmoraActionComboBox {
    id: chooser

    readonly property int repeatType: repeatTypeOfRow(currentIndex)

    function repeatTypeOfRow(row) {
        if (row >= 0 && row <= 3)
            return row + 1
        if (row >= 5 && row <= 14)
            return row
        if (row >= 16 && row <= 21)
            return row - 1
        if (row === 23)
            return DeviceButtonController.Custom
        return DeviceButtonController.OnceOnly
    }
    // The row that writes a repeat type; types that no row writes (0: the store's no-repetition
    // row) show row 0.
    function rowOfRepeatType(type) {
        if (type >= 1 && type <= 4)
            return type - 1
        if (type >= 5 && type <= 14)
            return type
        if (type >= 15 && type <= 20)
            return type + 1
        if (type === DeviceButtonController.Custom)
            return 23
        return 0
    }
    function showRepeatType(type) {
        currentIndex = rowOfRepeatType(type)
    }

    model: Strings.repetitionsOptionsLabels
    unselectableRows: [2, 23]
}
