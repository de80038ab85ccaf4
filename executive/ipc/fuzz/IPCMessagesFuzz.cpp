// Fuzz target: the bytes a configuration program may send, cut into frames as the executive's
// server cuts them and carried out as it carries them out (the device list, preference and
// settings reloads, device commands), over a registry of fake devices. No input may crash, hang
// or leak. Fuzz it with `scripts/fuzz.sh executive_ipc_fuzz [libFuzzer options]`.

#include "RegistryTestSupport.h"

#include "common/ipc/IPCFrameReassembler.h"
#include "executive/ipc/IPCCommunication.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The server's handling without its socket: the frames go straight to it.
struct Server final : IPCCommunication {
    using IPCCommunication::IPCCommunication;
    using IPCCommunication::onFramesHandled;
    using IPCCommunication::onMessage;
};

struct Fixture {
    registrytest::Rig rig;
    Server server {&rig.executive};

    Fixture()
    {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("velmora-ipc-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "velmora_default.json")
            << R"({"MajorVersion": 1, "MinorVersion": 2, "CustomPreferences": {"Settings": [)"
               R"({"DeviceType": "drevano", "DeviceModel": "drevanokelvo", "ScrollSpeed": 3}]}})";
        rig.userDir = folder.string();
        rig.ids.script = {11, 22};
        rig.add("/bus/vlmmou_a", {.code = 26}); // identifier 11: commands to "11" reach it
        rig.add("/bus/vlmmou_b", {.code = 60});
        rig.executive.setIpcServer(&server);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture* const fixture = new Fixture; // lives for the whole run
    IPCFrameReassembler frames;
    frames.append(data, size);
    for (auto frame = frames.next(); !frame.empty(); frame = frames.next())
        fixture->server.onMessage(frame.data(), frame.size());
    fixture->server.onFramesHandled();
    return 0;
}
