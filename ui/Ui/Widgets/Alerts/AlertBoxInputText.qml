import QtQuick

// The alert queue's box with a text input: the entered text goes to the buttons' callbacks.
AlertBoxGeneric {
    withTextInput: true
}
