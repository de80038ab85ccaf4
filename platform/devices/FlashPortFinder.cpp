#include "platform/devices/FlashPortFinder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// An id file's value: its first line without surrounding blanks; "" when it cannot be read.
std::string readId(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

bool sameHex(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool isFlashModeDevice(const std::string& vendor, const std::string& product)
{
    return std::any_of(std::begin(kFlashModeUsbIds), std::end(kFlashModeUsbIds), [&](const UsbId& id) {
        return sameHex(vendor, id.vendor) && sameHex(product, id.product);
    });
}

// Whether `inside` is `root` or a folder below it (both canonical).
bool isWithin(const fs::path& inside, const fs::path& root)
{
    return std::mismatch(root.begin(), root.end(), inside.begin(), inside.end()).first == root.end();
}

// The port's USB device ids, looked for from the port's device folder up to the root; false
// when the port has no device or none of its parents is a USB device.
bool usbIdsOfPort(const fs::path& port, const fs::path& root, std::string& vendor, std::string& product)
{
    std::error_code error;
    fs::path folder = fs::canonical(port / "device", error);
    if (error)
        return false;
    while (isWithin(folder, root) && folder != root) {
        if (fs::is_regular_file(folder / "idVendor", error) && fs::is_regular_file(folder / "idProduct", error)) {
            vendor = readId(folder / "idVendor");
            product = readId(folder / "idProduct");
            return true;
        }
        folder = folder.parent_path();
    }
    return false;
}

} // namespace

PosixFlashPortFinder::PosixFlashPortFinder(std::string root)
    : root_(std::move(root))
{
}

FlashPortFinder::Preparation PosixFlashPortFinder::prepare()
{
    std::error_code error;
    fs::directory_iterator listing(fs::path(root_) / "class" / "tty", error);
    return error ? Preparation::ServiceConnectionFailed : Preparation::Ready;
}

std::vector<std::string> PosixFlashPortFinder::search()
{
    std::error_code error;
    const fs::path root = fs::canonical(root_, error);
    if (error)
        return {};
    std::vector<std::string> names;
    for (fs::directory_iterator it(root / "class" / "tty", error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());

    std::vector<std::string> ports;
    for (const std::string& name : names) {
        std::string vendor;
        std::string product;
        if (usbIdsOfPort(root / "class" / "tty" / name, root, vendor, product) && isFlashModeDevice(vendor, product))
            ports.push_back("/dev/" + name);
    }
    return ports;
}

} // namespace platform
