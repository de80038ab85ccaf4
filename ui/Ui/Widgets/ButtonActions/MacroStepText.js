.pragma library

// The one-line descriptions of a macro's steps in the macro panel.

// In the order of the step's modifier flags (Shift, Alt, Control, the Windows key).
const modifierNames = ["Shift ", "Alt ", "Ctrl ", "Windows Key "]

// "Run " and the program's file name: what follows the last "\" or "/" of the path, nothing when
// the path has neither.
function runProgramText(path) {
    const text = String(path ?? "")
    const at = Math.max(text.lastIndexOf("\\"), text.lastIndexOf("/"))
    return "Run " + (at < 0 ? "" : text.substring(at + 1))
}

// The modifiers that are on (`modifiers`: four flags in the order above) joined by "+ ", then the
// key's name or the action's label, and a blank: "Shift + Ctrl + A ", "Click Lock ".
function composedText(modifiers, name) {
    const written = modifierNames.filter((_, index) => modifiers[index] === true)
    return (written.length > 0 ? written.join("+ ") + "+ " : "") + name + " "
}
