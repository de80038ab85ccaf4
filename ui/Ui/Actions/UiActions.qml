pragma Singleton
import QtQuick
import QuickFlux 1.0

// The views' action creator. The alert queue's actions are dispatched straight through
// AppDispatcher with the names in UiActionsTypes, so it declares no actions of its own.
ActionCreator {
}
