/*
 * Tests of the key-file data protector, each in a temporary folder. A blob made with protect must
 * come back through unprotect only with the same entropy and the same key file. The key file is
 * made on the first protect with mode 0600, and it is refused when others could read or change it.
 * Several tests build a fresh protector for each call, so what they check is what is on disk, not
 * state held in one object.
 */
#include "platform/files/DataProtector.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

const std::string kEntropy("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c", 12);

} // namespace

TEST(PosixDataProtector, ProtectsForTheKeyFileAndMakesItOnFirstUse)
{
    testsupport::TempDir dir;
    const std::string keyFile = (dir / "authr.key").string();
    PosixDataProtector protector(keyFile);

    std::string data;
    // Unprotecting before any key exists fails, and the check below shows it leaves no key behind.
    EXPECT_FALSE(protector.unprotect(std::string(40, 'x'), kEntropy, data));
    EXPECT_FALSE(fs::exists(keyFile)) << "unprotecting never makes a key";

    // An empty, a short and a 5000-byte secret: the blob grows by exactly kOverhead whatever the
    // length.
    for (const std::string& secret : {std::string(), std::string("header.payload.signature"), std::string(5000, 'q')}) {
        std::string blob;
        ASSERT_TRUE(protector.protect(secret, kEntropy, blob));
        EXPECT_EQ(blob.size(), secret.size() + PosixDataProtector::kOverhead);
        EXPECT_EQ(blob[0], '\x01');
        if (!secret.empty()) {
            EXPECT_EQ(blob.find(secret), std::string::npos) << "the secret is not in the clear";
        }

        // Starts non-empty so the comparison shows that unprotect overwrote it, even for the empty
        // secret.
        std::string back = "unchanged";
        ASSERT_TRUE(PosixDataProtector(keyFile).unprotect(blob, kEntropy, back)) << "a new object reads the same key";
        EXPECT_EQ(back, secret);
    }

    // symlink_status checks the key file itself, not what a link might point to.
    const auto status = fs::symlink_status(keyFile);
    EXPECT_EQ(status.type(), fs::file_type::regular);
    EXPECT_EQ(status.permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(keyFile), PosixDataProtector::kKeyBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1)
        << "no temporary file is left beside the key";

    std::string first, second;
    ASSERT_TRUE(protector.protect("same", kEntropy, first));
    ASSERT_TRUE(protector.protect("same", kEntropy, second));
    EXPECT_NE(first, second) << "every blob has a nonce of its own";
}

TEST(PosixDataProtector, AnyChangeOtherEntropyOrAnotherKeyFails)
{
    testsupport::TempDir dir;
    PosixDataProtector protector((dir / "authr.key").string());
    std::string blob;
    ASSERT_TRUE(protector.protect("refresh-token", kEntropy, blob));

    struct Case {
        const char* what;
        std::string blob;
        std::string entropy;
        std::string keyFile;
    };
    // An empty keyFile means the protector's own key file.
    std::vector<Case> cases = {
        {"other entropy", blob, std::string(12, '\0'), ""},
        {"no entropy", blob, "", ""},
        {"truncated", blob.substr(0, blob.size() - 1), kEntropy, ""},
        {"shorter than a blob", blob.substr(0, PosixDataProtector::kOverhead - 1), kEntropy, ""},
        {"another user's key", blob, kEntropy, (dir / "other.key").string()},
    };
    // Flips the low bit of each byte in turn, the first included, so no byte of the blob goes
    // unchecked.
    for (std::size_t i = 0; i < blob.size(); ++i) {
        Case flipped{"one flipped byte", blob, kEntropy, ""};
        flipped.blob[i] = static_cast<char>(flipped.blob[i] ^ 0x01);
        cases.push_back(flipped);
    }
    std::string otherKeyBlob;
    // Makes other.key with a key of its own; the blob is not used, only the file it leaves.
    ASSERT_TRUE(PosixDataProtector((dir / "other.key").string()).protect("x", kEntropy, otherKeyBlob));

    for (const Case& c : cases) {
        PosixDataProtector reader(c.keyFile.empty() ? protector.keyFile() : c.keyFile);
        std::string data = "unchanged";
        EXPECT_FALSE(reader.unprotect(c.blob, c.entropy, data)) << c.what;
        // A failed unprotect leaves the output as it was.
        EXPECT_EQ(data, "unchanged") << c.what;
    }
}

TEST(PosixDataProtector, RefusesAKeyFileOthersCouldReadOrChange)
{
    struct Case {
        const char* what;
        // Each spoil function changes the key after a working blob has been made with it.
        void (*spoil)(const fs::path& key, const fs::path& dir);
    };
    const Case cases[] = {
        {"readable by others", [](const fs::path& key, const fs::path&) { ::chmod(key.c_str(), 0604); }},
        {"readable by the group", [](const fs::path& key, const fs::path&) { ::chmod(key.c_str(), 0640); }},
        {"writable by the group", [](const fs::path& key, const fs::path&) { ::chmod(key.c_str(), 0620); }},
        {"a link to a key",
         [](const fs::path& key, const fs::path& dir) {
             fs::rename(key, dir / "real.key");
             fs::create_symlink(dir / "real.key", key);
         }},
        {"a key of another length", [](const fs::path& key, const fs::path&) { fs::resize_file(key, 31); }},
    };
    // Each case gets its own folder, so one spoiled key cannot affect the next.
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const fs::path key = dir / "authr.key";
        PosixDataProtector protector(key.string());
        std::string blob;
        ASSERT_TRUE(protector.protect("secret", kEntropy, blob));
        c.spoil(key, dir.path());
        const auto before = fs::symlink_status(key);

        std::string data = "unchanged";
        EXPECT_FALSE(protector.unprotect(blob, kEntropy, data)) << c.what;
        std::string newBlob = "unchanged";
        // protect refuses too, so it neither replaces nor repairs the spoiled key.
        EXPECT_FALSE(protector.protect("secret", kEntropy, newBlob)) << c.what;
        EXPECT_EQ(data, "unchanged");
        EXPECT_EQ(newBlob, "unchanged");
        EXPECT_EQ(fs::symlink_status(key).permissions(), before.permissions()) << c.what << ": the file is left alone";
    }
}

TEST(PosixDataProtector, RefusesAKeyFileOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    testsupport::TempDir dir;
    const fs::path key = dir / "authr.key";
    PosixDataProtector protector(key.string());
    std::string blob;
    ASSERT_TRUE(protector.protect("secret", kEntropy, blob));
    // The key's mode and length are still valid; only the owner differs, and that alone makes both
    // calls fail.
    ASSERT_EQ(::chown(key.c_str(), 65534, 65534), 0);
    std::string data;
    EXPECT_FALSE(protector.unprotect(blob, kEntropy, data));
    EXPECT_FALSE(protector.protect("secret", kEntropy, blob));
}

TEST(PosixDataProtector, ProgramsMakingTheKeyAtOnceAgreeOnOne)
{
    testsupport::TempDir dir;
    const std::string keyFile = (dir / "authr.key").string();
    constexpr int kWriters = 8;
    std::vector<std::string> blobs(kWriters);
    // char rather than bool, so each thread writes a byte of its own instead of sharing a packed
    // word.
    std::vector<char> made(kWriters, 0);
    {
        // The jthreads join at the end of this block, before any result is read.
        std::vector<std::jthread> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] {
                // Each thread builds its own protector, so they race to make the key file.
                made[i] = PosixDataProtector(keyFile).protect("token " + std::to_string(i), kEntropy, blobs[i]);
            });
    }
    for (int i = 0; i < kWriters; ++i) {
        ASSERT_TRUE(made[i]);
        std::string data;
        // Every blob reads back with the file's final key, which shows all eight were protected
        // with the same key rather than one made and then replaced.
        EXPECT_TRUE(PosixDataProtector(keyFile).unprotect(blobs[i], kEntropy, data)) << i;
        EXPECT_EQ(data, "token " + std::to_string(i));
    }
}

TEST(PosixDataProtector, FailsWithoutAFolderForTheKey)
{
    testsupport::TempDir dir;
    std::string blob = "unchanged";
    EXPECT_FALSE(PosixDataProtector((dir / "missing" / "authr.key").string()).protect("x", kEntropy, blob));
    // An empty path is refused as well; blob stays as it was after both failures.
    EXPECT_FALSE(PosixDataProtector("").protect("x", kEntropy, blob));
    EXPECT_EQ(blob, "unchanged");
}
