#pragma once
// Who owns the session of a raw device: the one rule of the filter drivers' raw children and of
// the simulated wired/receiver raw device, each of which keeps one of these per device and calls
// it with its device's lock held.
//
// - The first handle that identifies itself (asks for the model code or the channel version)
//   while no session runs owns the session: only its reads take records, only its close ends
//   the session, and while the session runs only its configuration and mode requests are taken
//   (any other handle's are refused with STATUS_SHARING_VIOLATION and change nothing).
// - An owner that has not had a read waiting since it took the session reads nothing: a later
//   handle that identifies itself takes the session over, and the device starts it afresh (no
//   record of the old one, its default configuration). A program that only identified while
//   the executive was away so never keeps the executive out once the executive identifies; the
//   executive has its first read waiting before it identifies, so from then on no other handle
//   takes its session.
// - Nothing is handed over at a close: the session ends, and the next handle to identify itself
//   starts the next one. A handle that identified itself while another's session ran starts the
//   next one as well with its first configuration or mode request once none runs: the executive,
//   which identifies once when it opens a device and then configures it, so never configures a
//   device whose session nobody holds (its records would go nowhere).
//
// `Handle` is what tells the device's handles apart (a file object, a session pointer); its
// value-initialised form means none.

template <class Handle>
class SessionOwner {
public:
    // What an identification did to the session.
    enum class Claim {
        Unchanged, // the handle owned it already, or another handle that reads does
        Started,   // no session ran: the handle owns the new one
        TakenOver, // the owner read nothing: the handle owns the session now, which starts afresh
    };

    // `handle` identified itself. `hasWaitingRead()` tells whether the handle has a read waiting
    // now (asked only when it takes the session: reads it parked before count as reading).
    template <class WaitingRead>
    Claim identified(Handle handle, WaitingRead hasWaitingRead)
    {
        if (owner_ != Handle{} && (owner_ == handle || ownerReads_))
            return Claim::Unchanged;
        const Claim claim = owner_ == Handle{} ? Claim::Started : Claim::TakenOver;
        owner_ = handle;
        ownerReads_ = hasWaitingRead();
        return claim;
    }
    // A read of `handle` waits for a record.
    void readWaiting(Handle handle)
    {
        if (owner_ != Handle{} && handle == owner_)
            ownerReads_ = true;
    }
    // What a configuration or mode request did to the session.
    enum class Change {
        Refused, // another handle owns the running session: the request changes nothing
        Taken,   // the owner's, or any handle's while no session runs (undone when that handle
                 // closes, unless a session runs by then)
        Started, // no session ran and the handle had identified itself: it owns the new session
    };
    // A configuration or mode request of `handle`, which has identified itself before when
    // `identifiedBefore`; `hasWaitingRead` as for identified().
    template <class WaitingRead>
    Change configuring(Handle handle, bool identifiedBefore, WaitingRead hasWaitingRead)
    {
        if (owner_ != Handle{})
            return owner_ == handle ? Change::Taken : Change::Refused;
        if (!identifiedBefore)
            return Change::Taken;
        owner_ = handle;
        ownerReads_ = hasWaitingRead();
        return Change::Started;
    }
    // `handle` closed; true when that ended the session.
    bool closed(Handle handle)
    {
        if (owner_ == Handle{} || handle != owner_)
            return false;
        owner_ = Handle{};
        ownerReads_ = false;
        return true;
    }

    bool running() const { return owner_ != Handle{}; }
    // The owner; none while no session runs.
    Handle owner() const { return owner_; }

private:
    Handle owner_{};
    bool ownerReads_ = false;
};
