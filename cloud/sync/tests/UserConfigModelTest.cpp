// The cloud copy's record: what reads, what is valid.

#include "cloud/sync/UserConfigModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A record with every member set and well formed; each case below changes or removes one member of
// it. The checksum is 32 hexadecimal digits in mixed case.
json goodRecord()
{
    return json::parse(R"({"id":5,"fileName":"https://service/files/userconfig/u/c.json",
        "checksum":"0123456789abcdefABCDEF0123456789","creationDate":"2024-05-17T09:31:02.123Z",
        "lastUpdateDate":"2024-05-18T10:00:00Z","subDirName":"configs","configVersion":102,"userId":"u"})");
}

// fromJson's result says whether every member read as its type, while isValid judges what the
// record holds, so the two can differ: a record without userId fails to read yet stays valid.
TEST(UserConfigModelTest, ReadsEveryMemberAndIsValidOnlyWithWhatItNeeds)
{
    struct Case {
        const char* what;
        const char* key;
        json value; // null: the member is removed
        bool reads;
        bool valid;
        int id;
        int configVersion;
    };
    // Where a member fails to read, the field keeps its default of -1. A floating-point
    // configVersion is truncated (102.7 gives 102, -1.5 gives -1), but 2147483648.0 is one past
    // the 32-bit maximum, so it does not read and stays -1.
    const Case cases[] = {
        {"as the service sends it", "id", 5, true, true, 5, 102},
        {"id 0", "id", 0, true, false, 0, 102},
        {"a negative id", "id", -3, true, false, -3, 102},
        {"a floating-point id", "id", 5.0, false, false, -1, 102},
        {"an id beyond 32 bits", "id", 4294967301LL, false, false, -1, 102},
        {"an id as text", "id", "5", false, false, -1, 102},
        {"no userId: does not read, yet valid", "userId", nullptr, false, true, 5, 102},
        {"no configVersion: does not read, yet valid", "configVersion", nullptr, false, true, 5, -1},
        {"a floating-point configVersion", "configVersion", 102.7, true, true, 5, 102},
        {"a negative floating-point configVersion", "configVersion", -1.5, true, true, 5, -1},
        {"configVersion beyond 32 bits", "configVersion", 1e300, false, true, 5, -1},
        {"configVersion just beyond 32 bits", "configVersion", 2147483648.0, false, true, 5, -1},
        {"configVersion as text", "configVersion", "102", false, true, 5, -1},
        {"no file name", "fileName", nullptr, false, false, 5, 102},
        {"an empty file name", "fileName", "", true, false, 5, 102},
        {"a checksum of 31 digits", "checksum", "0123456789abcdef0123456789abcde", true, false, 5, 102},
        {"a checksum that is no digest", "checksum", "../../0123456789abcdef0123456789", true, false, 5, 102},
        {"no creation date", "creationDate", nullptr, false, false, 5, 102},
        {"an empty last update date", "lastUpdateDate", "", true, false, 5, 102},
        {"a sub-folder as a number", "subDirName", 3, false, false, 5, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json value = goodRecord();
        // A null case value means the member is erased, so no case sets a member to JSON null.
        if (c.value.is_null())
            value.erase(c.key);
        else
            value[c.key] = c.value;
        // A fresh record for each case, so no value from an earlier case carries over.
        UserConfigModel record;
        EXPECT_EQ(record.fromJson(value), c.reads);
        EXPECT_EQ(record.isValid(), c.valid);
        EXPECT_EQ(record.getId(), c.id);
        EXPECT_EQ(record.getConfigVersion(), c.configVersion);
    }
}

TEST(UserConfigModelTest, AnythingButAnObjectReadsNothing)
{
    // An array holding a good record still reads nothing; the record must then equal a
    // default-constructed one.
    for (const json& value : {json(nullptr), json::array({goodRecord()}), json("record"), json(5)}) {
        UserConfigModel record;
        EXPECT_FALSE(record.fromJson(value));
        EXPECT_EQ(record, UserConfigModel());
    }
    const UserConfigModel fresh;
    EXPECT_EQ(fresh.getId(), -1);
    EXPECT_EQ(fresh.getConfigVersion(), -1);
    EXPECT_FALSE(fresh.isValid());

    // Text members come back exactly as sent: the checksum keeps its letter case and the creation
    // date keeps its milliseconds.
    UserConfigModel read;
    ASSERT_TRUE(read.fromJson(goodRecord()));
    EXPECT_EQ(read.getFileName(), "https://service/files/userconfig/u/c.json");
    EXPECT_EQ(read.getChecksum(), "0123456789abcdefABCDEF0123456789");
    EXPECT_EQ(read.getCreationDate(), "2024-05-17T09:31:02.123Z");
    EXPECT_EQ(read.getLastUpdateDate(), "2024-05-18T10:00:00Z");
    EXPECT_EQ(read.getSubDirName(), "configs");
    EXPECT_EQ(read.getUserId(), "u");
}

} // namespace
