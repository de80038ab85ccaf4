#pragma once
// The application controller's tests: the device model's fixture (an application manager on the
// test services, its IPC client on the scripted peer) with an application controller made on it.

#include "ui/app/ApplicationController.h"

#include "DeviceTestSupport.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <map>

namespace uitest {

// Runs what was posted to this thread so far (queued connections and calls), not deletions.
inline void runPostedEvents()
{
    QCoreApplication::sendPostedEvents();
}

struct AppControllerFixture : DeviceFixture {
    // Made after the manager, destroyed before it.
    std::unique_ptr<ApplicationController> controller = std::make_unique<ApplicationController>(&app);
    ApplicationController& c() { return *controller; }

    // The devices manager builds its catalogue; the controller's queued rebuild makes the device
    // controllers.
    void startDevices()
    {
        devices().start();
        runPostedEvents();
    }
    // The frames of a message type sent after the connection's first two.
    int framesOfType(int type) const { return uitest::framesOfType(services, type); }
};

// Counts every signal an object emits, by name.
class SignalLog {
public:
    explicit SignalLog(QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                spies_.emplace(method.name(), std::make_unique<QSignalSpy>(object, method));
        }
    }
    // "name" or "name1 name2" for every signal emitted (once per emission), in name order.
    QString emitted() const
    {
        QStringList names;
        for (const auto& [name, spy] : spies_)
            for (qsizetype i = 0; i < spy->count(); ++i)
                names << QString::fromLatin1(name);
        return names.join(' ');
    }
    int count(const char* name) const { return static_cast<int>(spies_.at(name)->count()); }

private:
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies_;
};

} // namespace uitest
