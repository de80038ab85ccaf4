/*
 * Turns release records into the JSON answers of the two version checks and registers them as
 * standing answers. These replace any earlier standing answer for the same route but still yield
 * to scripted ones.
 */
#include "tools/cloudservice/UpdateRoutes.h"

#include <nlohmann/json.hpp>

namespace cloudservice {

// An empty vector gives an empty array rather than a missing member, because list starts as an
// array.
std::string softwareVersionsDocument(const std::vector<SoftwareRelease>& releases)
{
    nlohmann::json list = nlohmann::json::array();
    for (const SoftwareRelease& r : releases)
        list.push_back({{"version", r.version},
                        {"fileName", r.fileName},
                        {"platform", r.platform},
                        {"checksum", r.checksum},
                        {"buildNo", r.buildNo},
                        {"releaseDate", r.releaseDate}});
    return nlohmann::json{{"result", "success"}, {"softwareVersions", std::move(list)}}.dump();
}

std::string firmwareVersionsDocument(const std::vector<FirmwareRelease>& releases)
{
    nlohmann::json list = nlohmann::json::array();
    for (const FirmwareRelease& r : releases)
        list.push_back({{"version", r.version},
                        {"buildNo", r.buildNo},
                        {"fileName", r.fileName},
                        {"releaseDate", r.releaseDate},
                        {"hash", r.hash},
                        {"pid", r.pid}});
    return nlohmann::json{{"result", "success"}, {"deviceFirmwares", std::move(list)}}.dump();
}

void answerSoftwareCheck(WebService& service, const std::vector<SoftwareRelease>& releases)
{
    service.setAnswer("POST", kSoftwareVersionPath, Answer::json(softwareVersionsDocument(releases)));
}

void answerFirmwareCheck(WebService& service, const std::vector<FirmwareRelease>& releases)
{
    service.setAnswer("POST", kFirmwareVersionsPath, Answer::json(firmwareVersionsDocument(releases)));
}

std::string serveRelease(WebService& service, const std::string& name, const std::string& file)
{
    // name is appended as it stands. Serving another file under the same name replaces the earlier
    // one, since serveFile overwrites its map entry.
    const std::string path = "/files/" + name;
    service.serveFile(path, file);
    return service.baseUrl() + path;
}

} // namespace cloudservice
