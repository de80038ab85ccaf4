#include "cloud/sync/UserConfigModel.h"

#include "cloud/updates/UpdateSupport.h"

#include <nlohmann/json.hpp>

namespace {

// The text member `key` into `field`; false, with `field` unchanged, when it is missing or not text.
bool readText(const nlohmann::json& object, const char* key, std::string& field)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return false;
    field = it->get<std::string>();
    return true;
}

// The number member `key` into `field`; false, with `field` unchanged, when it is missing, not a
// number, not within 32 bits, or (unless `floatAllowed`) a floating-point number.
bool readNumber(const nlohmann::json& object, const char* key, bool floatAllowed, std::int32_t& field)
{
    const auto it = object.find(key);
    if (it == object.end() || (!floatAllowed && it->is_number_float()))
        return false;
    const std::optional<std::int32_t> value = int32OfNumber(*it);
    if (!value)
        return false;
    field = *value;
    return true;
}

} // namespace

bool UserConfigModel::fromJson(const nlohmann::json& value)
{
    if (!value.is_object())
        return false;
    // Every member is read, also after one failed.
    bool ok = readNumber(value, "id", false, id_);
    ok = readText(value, "fileName", fileName_) && ok;
    ok = readText(value, "checksum", checksum_) && ok;
    ok = readText(value, "creationDate", creationDate_) && ok;
    ok = readText(value, "lastUpdateDate", lastUpdateDate_) && ok;
    ok = readText(value, "subDirName", subDirName_) && ok;
    ok = readText(value, "userId", userId_) && ok;
    ok = readNumber(value, "configVersion", true, configVersion_) && ok;
    return ok;
}

bool UserConfigModel::isValid() const
{
    return id_ > 0 && !fileName_.empty() && isMd5Text(checksum_) && !creationDate_.empty()
           && !lastUpdateDate_.empty() && !subDirName_.empty();
}
