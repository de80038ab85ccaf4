import QtQuick
import VelmoraUI 1.0

// AuthController and its AuthAccount as the account window uses them; every invokable is
// recorded in `calls` as [name, arguments...].
QtObject {
    property var calls: []
    property QtObject authAccount: QtObject {
        property bool valid: false
        property string username: "mara.k"
        property string email: "mara@example.org"
        property string firstName: "Mara"
        property string lastName: "Keller"
    }
    readonly property bool authenticated: authAccount.valid
    // What came of the latest attempt in the browser, as the controller reports it.
    property int failedAttempt: AuthController.NoAttempt
    property int busyReplyPort: 0
    property bool browserNotOpened: false
    property bool signInIncomplete: false

    function record(entry) { calls = calls.concat([entry]) }
    function login(hint, authProvider) { record(["login", hint, authProvider]) }
    function startRegister(hint, authProvider) { record(["startRegister", hint, authProvider]) }
    function resetPass() { record(["resetPass"]) }
    function logout() { record(["logout"]) }
    function deleteAccount() { record(["deleteAccount"]) }
}
