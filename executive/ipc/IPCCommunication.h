#pragma once
// The executive's IPC server: it carries out what each message of a configuration program asks
// (type 1: the device list to every client; 3: reload the preferences; 4: reload the settings;
// 5: a command for a device) and sends the connected-device list to every client whenever the
// executive's devices change.
//
// Requests of types 1, 3 and 4 that arrive together (in the reads of one wake-up of the I/O
// thread, from any clients) are carried out once, after those reads, in that order: each asks for
// the whole state anew, so one answer or reload serves them all, and a burst of them cannot hold
// the I/O thread. Device commands are carried out as they come.
//
// Lists are sent from whichever thread changed the devices (the main thread's scans, the readers'
// announcements and status reports, the I/O thread), several at once: each list is numbered as it
// is taken, under the registry lock, and one that is older than a list sent already is not sent,
// so a client's last list is always the registry's last state. Locks: the registry lock, then the
// send-order lock, then the server's.

#include "common/ipc/ConnectedDeviceInfo.h"
#include "executive/ipc/IPCServer.h"
#include "executive/registry/ConnectedDevicesBroadcaster.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace VelmoraGeneric {
class VLExecutive;
} // namespace VelmoraGeneric

class IPCCommunication : public IPCServer, public VelmoraGeneric::ConnectedDevicesBroadcaster {
public:
    // `executive` may be null: then messages 3 to 5 do nothing and the list is never sent.
    explicit IPCCommunication(VelmoraGeneric::VLExecutive* executive, IPCServerServices services = {});
    ~IPCCommunication() override;

    // The list of VLExecutive::connectedDevices, the records that are valid, as one type-2
    // frame to every client ({"ConnectedDevices":[]} when there is none), unless a list taken
    // later has been sent already.
    void broadcastConnectedDevices() override;

protected:
    // The executive's list as it stands, with its number (the lists taken before it have lower
    // ones).
    struct NumberedList {
        std::uint64_t number = 0;
        std::vector<ConnectedDeviceInfo> devices;
    };
    virtual NumberedList takeConnectedDevices();

    void onMessage(const std::uint8_t* frame, std::size_t size) override;
    void onFramesHandled() override;

private:
    VelmoraGeneric::VLExecutive* executive_;
    // Lists taken (under the registry lock) and the number of the last one sent.
    std::uint64_t listsTaken_ = 0;
    std::mutex sendOrderMutex_;
    std::uint64_t lastListSent_ = 0;
    // Asked for by the frames of the current wake-up (I/O thread only).
    bool listAsked_ = false;
    bool preferencesAsked_ = false;
    bool settingsAsked_ = false;
};
