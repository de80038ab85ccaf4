// Fuzz target: the web service's answers as the cloud services read them: the notification
// check's "notifications", the software version check's "softwareVersions" and the config-info
// answer's "userConfig". No answer may crash, hang or leak, and what reads as valid must be what
// the readers promise.

#include "cloud/notifications/NotificationModel.h"
#include "cloud/sync/UserConfigModel.h"
#include "cloud/updates/UpdateProcedure.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

bool isHex32(const std::string& text)
{
    return text.size() == 32 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return 0;

    if (const auto list = answer.find("notifications"); list != answer.end() && list->is_array())
        for (const nlohmann::json& element : *list) {
            NotificationModel model;
            if (model.fromJson(element) && model.isValid())
                check(model.getId() > 0 && !model.toString(true).empty(), "a valid notification without id or key");
        }

    if (const auto list = answer.find("softwareVersions"); list != answer.end() && list->is_array())
        for (const nlohmann::json& entry : *list) {
            const SoftwareVersionInfo info = SoftwareVersionInfo::fromJson(entry);
            if (!info.isValid(true))
                continue;
            check(isHex32(info.checksum), "a valid version without an MD5 digest");
            // A version of three digit runs may still not read as a number (a part of four or more
            // digits): such an entry is never offered as newer, whatever its build number.
            if (versionToNumber(info.version) < 0)
                for (const char* running : {"0.0.0", "1.2.0", "999.999.999"})
                    check(!isNewerVersion(info, running, ""), "a version that does not read offered as newer");
        }

    if (const auto config = answer.find("userConfig"); config != answer.end()) {
        UserConfigModel model;
        if (model.fromJson(*config) && model.isValid())
            check(isHex32(model.getChecksum()) && model.getId() > 0, "a valid configuration copy that does not read");
    }
    return 0;
}
