#pragma once
// The common base of the setting, action, macro and macro-group records: the record kind, the
// device family and model the record applies to, two flags and a comment.

#include "common/preferences/PreferenceJsonInterface.h"

#include <cstdint>
#include <string>

enum class PreferenceKind : std::int32_t {
    Setting = 1,
    Action = 2,
    Macro = 3,
    MacroGroup = 4,
};

class Preference : public PreferenceJsonInterface {
public:
    explicit Preference(PreferenceKind kind);
    Preference(PreferenceKind kind, int deviceType, int deviceModel, bool builtInDefault,
               bool global, std::string comment);
    Preference(const Preference&) = default;
    Preference(Preference&&) noexcept = default;
    Preference& operator=(const Preference&) = default;
    Preference& operator=(Preference&&) noexcept = default;
    ~Preference() override = default;

    // Copies kind, device type and model, both flags and the comment; nothing for null.
    void copyBase(const Preference* other);

    PreferenceKind getKind() const { return kind_; }
    int getDeviceType() const { return deviceType_; }
    void setDeviceType(int type) { deviceType_ = type; }
    int getDeviceModel() const { return deviceModel_; }
    void setDeviceModel(int model) { deviceModel_ = model; }
    // Made from the built-in defaults rather than read from a file or edited; never written.
    bool isBuiltInDefault() const { return builtInDefault_; }
    bool setBuiltInDefault(bool value) { return builtInDefault_ = value; }
    // Belongs to the global preferences; the document expresses it by the section, never a member.
    bool isGlobal() const { return global_; }
    void setGlobal(bool value) { global_ = value; }
    const std::string& getComment() const { return comment_; }
    void setComment(std::string comment) { comment_ = std::move(comment); }

    // Writes "DeviceType", "DeviceModel" and "Comment". False, with nothing written, (logged)
    // when the family or model has no name: such a record would read back as one for every
    // family or model.
    bool writeTo(JsonTree& tree, JsonTree::Index object) const override;

    // Reads "DeviceType", "DeviceModel" and "Comment". A "DeviceType" string that names no concrete
    // family is refused (logged, false) unless `allowAnyDeviceType`; then it gives family 0.
    bool readFrom(const PreferenceMembers& in, bool allowAnyDeviceType) override;

    virtual bool isValid() const;
    // The identity under which the store keeps the record: kind word, scope, family and model
    // names joined by "#".
    virtual std::string key() const;
    // How narrowly the record is aimed: 10 for a family, plus 100 for a model.
    virtual int specificity() const;

protected:
    // Equal kind, family, model, flags and comment.
    bool sameBase(const Preference& other) const;

    // The base members as the settings and actions write them: for family 0 the "DeviceType" member
    // is left out, since their readers refuse the name of family 0 and read a missing member as 0.
    bool writeBase(JsonTree& tree, JsonTree::Index object, bool omitAnyDeviceType) const;

private:
    PreferenceKind kind_;
    int deviceType_ = 0;
    int deviceModel_ = 0;
    bool builtInDefault_ = false;
    bool global_ = false;
    std::string comment_;
};
