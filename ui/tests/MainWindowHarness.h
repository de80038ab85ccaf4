#pragma once
// The real main window's surroundings for the programs that show it over the program's own
// controllers without a real executive (the window tests and the window scenes of the screenshot
// check): the program's application manager made on the test services of UiTestSupport.h and
// started as the program starts it (the IPC client on a scripted socket) before any engine
// exists, and the objects an engine's views reach:
//   executive    the scripted executive: report([{type, model, ...}]) sends a list of connected
//                devices to the program as the executive does (message type 2);
//                sentMessages(type) reads back what the program sent it of one message type;
//                offerFirmware(productId, version) has the updates service offer that firmware
//                to the connected devices of that product; answerFirmwareCheck(state) has the
//                firmware procedure report `state`; setFirmwareChecksBusy(busy) has every later
//                firmware check refused (another one runs) or not; firmwareChecks() reads the
//                checks made, one line each ("manual 3.3.0 Win 116 3021=1.9");
//                leave() ends the executive: its connection closes and the program's attempts
//                to connect are refused until back() (the next attempt connects);
//   urlRecorder  every URL the views open (nothing leaves the process);
//   storeFile    setSaving(false) makes every save of the preferences file fail (a folder stands
//                where the file goes) until setSaving(true); contents() reads the file as saved;
//                reload() reads it again as a start does;
//   keyboard     press(window, key, modifiers, scanCode, text) and release(...) send key events as
//                the desktop does, with the native scan code (an xkb key code) a test's key events
//                lack;
//   pointer      doubleClick(item, x, y) double-clicks at (x, y) of the item as the desktop does:
//                the events come in where the desktop's do, with its times, and Qt itself makes
//                the second press a double click (a test's own mouse events skip that);
//                move(item, x, y) moves the pointer to (x, y) of the item as the desktop does:
//                the application then knows where the pointer rests, as items that appear or
//                show under a resting pointer ask it (a test's own moves leave it where it was);
//   programClock advance(seconds) moves the program's clock on (a negative count moves it back),
//                its uptime with it: the clock stands still otherwise, so the program never
//                leaves its first seconds, in which a device that connects does not select itself.
//   cloud        only in a process started with VELMORA_WINDOW_TEST_CLOUD=1, which has the
//                program's cloud managers on their stand-ins (UiCloudTestSupport.h; the sync's
//                procedures are driven by the test, configuration sync is permitted and the
//                automatic update check is off): grantSignIn() has the identity server's grant
//                reach the program as after the browser came back (a sign-in starts a sync);
//                setBrowser(false) has every page of the sign-in fail to open, as on a desktop
//                without a browser, until setBrowser(true);
//                moveSync(state) and syncProgress(perMille) have the latest sync report as the
//                real one does; syncState() and syncsMade() read it back (-1 and 0 without one).
// The engine is the localization manager's, so a change of language retranslates its views.

#include "UiCloudTestSupport.h"
#include "UiTestSupport.h"
#include "qml/ViewTestSupport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QQmlEngine;

// The executive's side of the program's socket, and the updates service's firmware offers.
class ScriptedExecutive : public QObject {
    Q_OBJECT

public:
    explicit ScriptedExecutive(uitest::Services& services)
        : services_(services)
    {
    }

    // Each entry: { type, model, uuid (default "100" + index), wired (true), firmware (0),
    // battery (0), dpi (0), driver (the driver's model code, 0) }.
    Q_INVOKABLE void report(const QVariantList& devices);
    // The messages of one type the program has sent so far, oldest first: for a text message
    // (types 2 and 3, the preference documents) its text; for a device command (type 5)
    // { device, command: [bytes] }; for the others the type alone.
    Q_INVOKABLE QVariantList sentMessages(int type) const;
    // The firmware checks answer with `version` for the product: each connected device of that
    // product with an older firmware can be upgraded to it.
    Q_INVOKABLE void offerFirmware(int productId, const QString& version);
    Q_INVOKABLE void answerFirmwareCheck(int state);
    Q_INVOKABLE void setFirmwareChecksBusy(bool busy);
    Q_INVOKABLE QStringList firmwareChecks() const;
    Q_INVOKABLE void leave();
    Q_INVOKABLE void back();

private:
    uitest::Services& services_;
    std::size_t sleepsBeforeLeaving_ = 0;
};

// The user's preferences file, which the tests can make impossible to save.
class StoreFile : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void setSaving(bool possible);
    // The preferences file's text; empty when it cannot be read.
    Q_INVOKABLE QString contents() const;
    // Reads the user's preference files again, as a start of the program does, in place of what
    // the store holds; false when none could be read.
    Q_INVOKABLE bool reload();
};

// Key events with native scan codes, to the window's focused item.
class DesktopKeyboard : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void press(QObject* window, int key, int modifiers, int scanCode, const QString& text = {});
    Q_INVOKABLE void release(QObject* window, int key, int modifiers, int scanCode, const QString& text = {});
};

// Mouse clicks and moves that come in where the desktop's do.
class DesktopPointer : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void doubleClick(QObject* item, qreal x, qreal y);
    Q_INVOKABLE void move(QObject* item, qreal x, qreal y);

private:
    // The desktop's clock, in milliseconds: each double click comes long after anything before.
    int time_ = 50000000;
};

// The program's clock.
class ProgramClock : public QObject {
    Q_OBJECT

public:
    explicit ProgramClock(uitest::Services& services)
        : services_(services)
    {
    }

    Q_INVOKABLE void advance(int seconds);

private:
    uitest::Services& services_;
};

// The identity server's grant and the sync's steps, on the program's cloud managers.
class CloudStandIn : public QObject {
    Q_OBJECT

public:
    explicit CloudStandIn(uitest::Cloud& cloud)
        : cloud_(cloud)
    {
    }

    Q_INVOKABLE void grantSignIn();
    Q_INVOKABLE void setBrowser(bool available);
    Q_INVOKABLE bool moveSync(int state);
    Q_INVOKABLE bool syncProgress(int perMille);
    Q_INVOKABLE int syncState() const;
    Q_INVOKABLE int syncsMade() const;

private:
    // The sync made last; null before the first.
    std::shared_ptr<uitest::DrivenSync> latestSync() const;

    uitest::Cloud& cloud_;
};

// The process's services and its started application manager, and the objects the views reach.
class MainWindowHarness {
public:
    MainWindowHarness();
    // Registers the QML types and the fonts and starts the application manager on the scripted
    // executive; false (with the reason printed) when the program did not connect to it.
    bool start();
    // Gives `engine` the objects above and makes it the engine a change of language retranslates.
    void expose(QQmlEngine* engine);
    // Ends the application manager's services.
    void stop();

private:
    uitest::Services& services_;
    testsupport::ScopedEnv env_[3];
    ScriptedExecutive executive_ {services_};
    UrlRecorder urlRecorder_;
    StoreFile storeFile_;
    DesktopKeyboard keyboard_;
    DesktopPointer pointer_;
    ProgramClock clock_ {services_};
    std::unique_ptr<CloudStandIn> cloud_;
};
