/*
 * Holds the fields every preference record shares and gives them their common behaviour. That
 * covers copying and comparing them, writing and reading the three shared JSON members through the
 * PreferenceKey helpers, and building a store key and a specificity score. Family and model
 * numbers become names through the device catalogue when writing or building the key, and are
 * parsed back from names when reading.
 */
#include "common/preferences/Preference.h"

#include "common/catalogue/DeviceCatalogue.h"
#include "common/system/LogManager.h"
#include "common/preferences/PreferenceKey.h"

#include <utility>

Preference::Preference(PreferenceKind kind)
    : kind_(kind)
{
}

Preference::Preference(PreferenceKind kind, int deviceType, int deviceModel, bool builtInDefault,
                       bool global, std::string comment)
    : kind_(kind)
    , deviceType_(deviceType)
    , deviceModel_(deviceModel)
    , builtInDefault_(builtInDefault)
    , global_(global)
    , comment_(std::move(comment))
{
}

void Preference::copyBase(const Preference* other)
{
    if (other == nullptr)
        return;
    kind_ = other->kind_;
    deviceType_ = other->deviceType_;
    deviceModel_ = other->deviceModel_;
    builtInDefault_ = other->builtInDefault_;
    global_ = other->global_;
    comment_ = other->comment_;
}

bool Preference::sameBase(const Preference& other) const
{
    // The comment counts too, so two records that differ only in Comment are not equal.
    return kind_ == other.kind_ && deviceType_ == other.deviceType_
        && deviceModel_ == other.deviceModel_ && builtInDefault_ == other.builtInDefault_
        && global_ == other.global_ && comment_ == other.comment_;
}

bool Preference::writeTo(JsonTree& tree, JsonTree::Index object) const
{
    return writeBase(tree, object, false);
}

bool Preference::writeBase(JsonTree& tree, JsonTree::Index object, bool omitAnyDeviceType) const
{
    const std::string& typeName = deviceTypeName(static_cast<DeviceType>(deviceType_));
    const std::string& modelName = deviceModelName(static_cast<DeviceModel>(deviceModel_));
    // Both names are checked before any member is added, so a refused record adds nothing to
    // `object`.
    if (typeName.empty() || modelName.empty()) {
        logMessage('E', "Preference %s not written: device type %d or model %d has no name",
                   key().c_str(), deviceType_, deviceModel_);
        return false;
    }
    // writeTo passes false, so the member is dropped only for callers of writeBase that ask for
    // it. For example, family 0 and model 5 with the flag set writes just DeviceModel and Comment.
    if (!(omitAnyDeviceType && deviceType_ == 0))
        writeString(tree, object, PreferenceKey::DeviceType, typeName);
    writeString(tree, object, PreferenceKey::DeviceModel, modelName);
    writeString(tree, object, PreferenceKey::Comment, comment_);
    return true;
}

bool Preference::readFrom(const PreferenceMembers& in, bool allowAnyDeviceType)
{
    // A value that is not an object counts as success and leaves every field as it was.
    if (!in.isObject())
        return true;
    std::string text;
    if (in.readString(PreferenceKey::DeviceType, text)) {
        deviceType_ = static_cast<int>(deviceTypeFromName(text));
        // deviceType_ already holds 0 when this refusal returns false.
        if (deviceType_ == 0 && !allowAnyDeviceType) {
            logMessage('E', "Invalid parsed device type");
            return false;
        }
    }
    // The model name gets no such check: whatever deviceModelFromName returns is stored.
    if (in.readString(PreferenceKey::DeviceModel, text))
        deviceModel_ = static_cast<int>(deviceModelFromName(text));
    in.readString(PreferenceKey::Comment, comment_);
    return true;
}

bool Preference::isValid() const
{
    const auto kind = static_cast<std::int32_t>(kind_);
    // Only the four enumerators pass; a kind cast from any other number fails.
    return kind >= 1 && kind <= 4;
}

std::string Preference::key() const
{
    std::string result;
    // Macro and MacroGroup get no kind word, so their keys begin with '#'. A global setting gives
    // "Setting#global#" followed by the family and model names joined by '#'.
    switch (kind_) {
    case PreferenceKind::Setting:
        result = "Setting";
        break;
    case PreferenceKind::Action:
        result = "Action";
        break;
    default:
        break;
    }
    result += '#';
    result += global_ ? "global" : "custom";
    result += '#';
    result += deviceTypeName(static_cast<DeviceType>(deviceType_));
    result += '#';
    result += deviceModelName(static_cast<DeviceModel>(deviceModel_));
    return result;
}

int Preference::specificity() const
{
    // Family only gives 10, model only 100, both 110 and neither 0, so a model-only record
    // outranks a family-only one.
    return (deviceType_ != 0 ? 10 : 0) + (deviceModel_ != 0 ? 100 : 0);
}
