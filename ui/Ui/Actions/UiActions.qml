pragma Singleton
import QtQuick

// The alert queue's action creator: the views' requests to queue and close alert boxes. The
// alert views fill it in; until then it has no actions.
QtObject {
}
