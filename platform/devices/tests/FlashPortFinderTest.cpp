#include "platform/devices/FlashPortFinder.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A small device tree laid out as the kernel's: USB devices with their id files, their interface
// folders, and the tty class entries whose "device" links lead to them.
struct DeviceTree : ::testing::Test {
    testsupport::TempDir root;

    fs::path usbDevice(const std::string& path, const std::string& vendor, const std::string& product)
    {
        root.write(path + "/idVendor", vendor + "\n");
        root.write(path + "/idProduct", product + "\n");
        fs::create_directories(root / (path + "/" + fs::path(path).filename().string() + ":1.0"));
        return root / (path + "/" + fs::path(path).filename().string() + ":1.0");
    }
    // A class entry as a folder of its own with an absolute "device" link.
    void port(const std::string& name, const fs::path& device)
    {
        fs::create_directories(root / ("class/tty/" + name));
        if (!device.empty())
            fs::create_directory_symlink(device, root / ("class/tty/" + name + "/device"));
    }
    // A class entry as the kernel makes it: a relative link to the port's folder below its
    // interface, which links back to the interface relatively.
    void linkedPort(const std::string& name, const fs::path& interface)
    {
        fs::create_directories(interface / "tty" / name);
        fs::create_directory_symlink("../../../" + interface.filename().string(), interface / "tty" / name / "device");
        fs::create_directories(root / "class/tty");
        fs::create_directory_symlink(fs::relative(interface / "tty" / name, root / "class/tty"), root / ("class/tty/" + name));
    }
};

} // namespace

TEST_F(DeviceTree, ListsThePortsOfDevicesInUpdateModeByName)
{
    // The root hub above every device is a USB device too: the nearest one counts.
    usbDevice("devices/pci0/usb1", "1d6b", "0002");
    port("ttyACM1", usbDevice("devices/pci0/usb1/1-1", "1915", "521f")); // lower-case digits
    linkedPort("ttyACM0", usbDevice("devices/pci0/usb1/1-2", "7E3A", "3094"));
    port("ttyACM2", usbDevice("devices/pci0/usb1/1-3", "7E3B", "3094")); // another maker, same product
    port("ttyACM3", usbDevice("devices/pci0/usb1/1-4", "0483", "DF1"));
    fs::create_directories(root / "devices/platform/serial8250");
    port("ttyS0", root / "devices/platform/serial8250"); // no USB device above it
    port("tty0", {});                                     // no device at all
    // A device outside the tree is not looked at, whatever its ids.
    testsupport::TempDir outside;
    outside.write("1-9/idVendor", "1915\n");
    outside.write("1-9/idProduct", "521F\n");
    fs::create_directories(outside / "1-9/1-9:1.0");
    port("ttyACM9", outside / "1-9/1-9:1.0");

    PosixFlashPortFinder finder(root.str());
    ASSERT_EQ(finder.prepare(), FlashPortFinder::Preparation::Ready);
    EXPECT_EQ(finder.search(), (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyACM1"}));
    finder.release();
}

TEST_F(DeviceTree, ATreeWithoutTtyClassCannotBePrepared)
{
    PosixFlashPortFinder finder(root.str());
    EXPECT_EQ(finder.prepare(), FlashPortFinder::Preparation::ServiceConnectionFailed);
    EXPECT_TRUE(finder.search().empty());

    fs::create_directories(root / "class/tty");
    EXPECT_EQ(finder.prepare(), FlashPortFinder::Preparation::Ready);
    EXPECT_TRUE(finder.search().empty());
}
