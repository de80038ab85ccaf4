#pragma once
// The background executive's objects for the life of the program, and the order they start and
// end in: the executive (with its device registry) and the IPC server it sends device lists
// through. However the program ends, the executive is shut down and the server stopped, and the
// executive is destroyed before the server it points to.
//
// Start-up here is the part of the program that runs on this system so far: data folders and
// settings, the preferences of the user data folder and of the command line, and the IPC server.

#include "executive/ipc/IPCCommunication.h"
#include "executive/registry/VLExecutive.h"

#include <memory>
#include <string>
#include <vector>

class ExecutiveProcess {
public:
    struct Options {
        VelmoraGeneric::ExecutiveServices executive;
        IPCServerServices ipc;
    };

    explicit ExecutiveProcess(Options options = {});
    ~ExecutiveProcess();
    ExecutiveProcess(const ExecutiveProcess&) = delete;
    ExecutiveProcess& operator=(const ExecutiveProcess&) = delete;

    // Initialises the executive, reads the settings and preferences (the user data folder, then
    // "-d <folder>" and "-c <file>" of `arguments`) and starts the IPC server. False when the
    // server could not listen; the executive then runs without it.
    bool start(const std::vector<std::string>& arguments);
    // Shuts the executive down and stops the server; again does nothing.
    void stop();

    VelmoraGeneric::VLExecutive& executive() { return *executive_; }
    IPCCommunication& server() { return *server_; }

private:
    std::unique_ptr<VelmoraGeneric::VLExecutive> executive_;
    std::unique_ptr<IPCCommunication> server_;
};
