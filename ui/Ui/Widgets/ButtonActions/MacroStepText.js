.pragma library

// The one-line descriptions of a macro's steps in the macro panel, written as a button's custom
// action is on its tip and its key row (Products/ButtonTexts.js).

// In the order of the modifier flags (Shift, Alt, Control, the Windows key).
const modifierNames = ["Shift", "Alt", "Ctrl", "Windows Key"]

// "Run " and the program's file name: what follows the last "\" or "/" of the path, the whole
// path when it has neither.
function runProgramText(path) {
    const text = String(path ?? "")
    const at = Math.max(text.lastIndexOf("\\"), text.lastIndexOf("/"))
    return "Run " + text.substring(at + 1)
}

// The modifiers that are on (`modifiers`: four flags in the order above) and then the key's name
// or the action's label, joined by " + ": "Shift + Ctrl + A", "Click Lock", "Ctrl" (an empty name
// is left out).
function composedText(modifiers, name) {
    const parts = modifierNames.filter((_, index) => modifiers[index] === true)
    if (name !== undefined && name !== null && String(name) !== "")
        parts.push(String(name))
    return parts.join(" + ")
}
