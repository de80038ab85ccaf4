pragma Singleton
import QtQuick

// The names of the alert queue's actions. The alert views fill it in; until then it has none.
QtObject {
}
