/*
 * Converts between the JSON library's values and the JsonTree form. toJson writes the record into
 * a scratch tree and copies each top-level member into `out`; fromJson converts the input to a
 * tree and reads it through PreferenceMembers.
 */
#include "common/preferences/PreferenceJsonInterface.h"

#include "common/preferences/PreferenceKey.h"

bool PreferenceJsonInterface::toJson(json& out) const
{
    if (!out.is_object())
        return false;
    JsonTree tree;
    const JsonTree::Index object = tree.makeObject();
    if (!writeTo(tree, object))
        return false;
    // Members of `out` that the record does not write are kept; members with the same name are
    // replaced.
    for (JsonTree::Index member = tree.firstChild(object); member != JsonTree::kNone; member = tree.next(member))
        out[std::string(tree.name(member))] = tree.toJson(member);
    return true;
}

bool PreferenceJsonInterface::fromJson(const json& in, bool allowAnyDeviceType)
{
    const JsonTree tree = JsonTree::fromJson(in);
    return readFrom(PreferenceMembers(tree, tree.root()), allowAnyDeviceType);
}
