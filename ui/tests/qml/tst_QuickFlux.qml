import QtQuick
import QtTest
import QuickFlux 1.0

// The views' action dispatching: every listener sees every action in one order, filters pass on
// their type only, and action creators dispatch their signals.
TestCase {
    id: testCase
    name: "QuickFlux"

    property var log: []

    Component {
        id: listenerComponent
        AppListener {
            id: listener
            property string label: ""
            onDispatched: (type, message) => testCase.log.push(label + ":" + type)
            Filter {
                type: "alpha"
                onDispatched: (type, message) => testCase.log.push(listener.label + ":filter:" + type + ":" + message.value)
            }
        }
    }

    Component {
        id: creatorComponent
        ActionCreator {
            property int counter: 0
            signal openHelp(var message)
            signal refresh()
        }
    }

    function init() {
        log = []
    }

    function test_everyListenerSeesEveryActionAndFiltersTheirType() {
        createTemporaryObject(listenerComponent, testCase, { label: "a" })
        createTemporaryObject(listenerComponent, testCase, { label: "b" })
        AppDispatcher.dispatch("alpha", { value: 7 })
        AppDispatcher.dispatch("beta", { value: 8 })
        compare(log, ["a:alpha", "a:filter:alpha:7", "b:alpha", "b:filter:alpha:7", "a:beta", "b:beta"])
    }

    function test_theMessageKeepsItsFunctions() {
        const listener = createTemporaryObject(listenerComponent, testCase)
        let called = 0
        listener.dispatched.connect((type, message) => message.callback())
        AppDispatcher.dispatch("gamma", { callback: () => ++called })
        compare(called, 1)
    }

    // An action dispatched from a handler reaches every listener after the current one.
    function test_aNestedDispatchWaitsForTheCurrentOne() {
        const first = createTemporaryObject(listenerComponent, testCase, { label: "a" })
        createTemporaryObject(listenerComponent, testCase, { label: "b" })
        first.dispatched.connect((type, message) => {
            if (type === "outer")
                AppDispatcher.dispatch("inner")
        })
        AppDispatcher.dispatch("outer")
        compare(log, ["a:outer", "b:outer", "a:inner", "b:inner"])
    }

    function test_aDisabledOrDestroyedListenerGetsNothing() {
        const disabled = createTemporaryObject(listenerComponent, testCase, { label: "off", enabled: false })
        const gone = listenerComponent.createObject(testCase, { label: "gone" })
        gone.destroy()
        wait(0)
        AppDispatcher.dispatch("alpha", { value: 1 })
        compare(log, [])
        disabled.enabled = true
        AppDispatcher.dispatch("alpha", { value: 2 })
        compare(log, ["off:alpha", "off:filter:alpha:2"])
    }

    function test_anActionCreatorDispatchesItsSignals() {
        createTemporaryObject(listenerComponent, testCase, { label: "l" })
        const creator = createTemporaryObject(creatorComponent, testCase)
        creator.openHelp({ value: 3 })
        creator.refresh()
        // Its properties' change signals are no actions.
        creator.counter = 5
        compare(log, ["l:openHelp", "l:refresh"])
    }
}
