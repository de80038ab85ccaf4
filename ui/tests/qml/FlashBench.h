#pragma once
// A device controller that really flashes, for the firmware window's tests: one wired Drevano
// Kelvo whose product takes the USB firmware-update tool, the stand-in tool installed in a program
// folder of the bench's own, a fake sleeper the test advances, and a scripted port finder. Made on
// the first call of controller(); a run of the tool holds until release() (VELMORA_FLASH_HOLD).

#include <QObject>
#include <QStringList>
#include <memory>

class DeviceController;

class FlashBench : public QObject {
    Q_OBJECT

public:
    FlashBench();
    ~FlashBench() override;

    // The controller, bound and with its device connected; null when the bench could not be set up.
    Q_INVOKABLE DeviceController* controller();
    // The worker's waits so far, and letting the oldest waiting one pass.
    Q_INVOKABLE int sleeps() const;
    Q_INVOKABLE void tick();
    // Ends the held run of the tool (with status 0).
    Q_INVOKABLE void release();
    // The tool's runs, one line each.
    Q_INVOKABLE QStringList runs() const;

private:
    struct Setup;
    std::unique_ptr<Setup> setup_;
};
