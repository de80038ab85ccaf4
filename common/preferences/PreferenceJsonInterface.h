#pragma once
// The JSON form shared by every preference record: a record writes its members into one JSON
// object and reads them back from one.
//
// Records read and write the compact JsonTree, which the preferences store uses for its files;
// the forms on the JSON library's values convert at the boundary.

#include "common/preferences/JsonTree.h"

#include <nlohmann/json.hpp>

// Objects keep their members ordered by name, so the order in which a record writes its members
// never shows in the output.
using json = nlohmann::json;

class PreferenceMembers;

class PreferenceJsonInterface {
public:
    virtual ~PreferenceJsonInterface() = default;

    // Writes the record's members into the object `out`; false (nothing written) when `out` is not
    // an object or the record cannot be written in a form that reads back as the same record.
    virtual bool toJson(json& out) const;
    // Reads the record's members from `in`. Members of the wrong JSON type are skipped.
    virtual bool fromJson(const json& in, bool allowAnyDeviceType);

    // The same on a JsonTree: `object` is a fresh object node of `tree`.
    virtual bool writeTo(JsonTree& tree, JsonTree::Index object) const = 0;
    virtual bool readFrom(const PreferenceMembers& in, bool allowAnyDeviceType) = 0;

protected:
    PreferenceJsonInterface() = default;
    PreferenceJsonInterface(const PreferenceJsonInterface&) = default;
    PreferenceJsonInterface(PreferenceJsonInterface&&) noexcept = default;
    PreferenceJsonInterface& operator=(const PreferenceJsonInterface&) = default;
    PreferenceJsonInterface& operator=(PreferenceJsonInterface&&) noexcept = default;
};
