/*
 * Tests JWTToken: how expiry and validity follow from a token's claims at the clock's time, how
 * the claims track the current token, and how the token is saved to and loaded back from its
 * protected file. A fake clock fixed at kNow makes expiry exact to the second, and unsigned tokens
 * from the test identity server carry whatever claims a case needs. The file tests use either the
 * real protector with its key file beside the token file, or a fake protector and writer that
 * record each call. Every failed load is checked to leave the token's earlier value in place.
 */
#include "cloud/auth/JWTToken.h"

#include "platform/files/DataProtector.h"
#include "platform/files/fakes/FakeAtomicFileWriter.h"
#include "platform/time/fakes/FakeClock.h"
#include "platform/files/fakes/FakeDataProtector.h"
#include "tools/cloudservice/IdentityServer.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using cloudservice::base64UrlEncode;
using cloudservice::makeUnsignedToken;

namespace {

// The fixed "now" every expiry case is measured against, in Unix seconds; the fake clock starts
// here.
constexpr std::int64_t kNow = 1'700'000'000;

platform::FakeClock clockAtNow()
{
    return platform::FakeClock(std::chrono::system_clock::time_point(std::chrono::seconds(kNow)));
}

std::string tokenWith(const std::string& claims)
{
    return makeUnsignedToken(claims);
}

} // namespace

TEST(JWTToken, ExpiryAndValidityFromTheClaims)
{
    platform::FakeClock clock = clockAtNow();
    const std::string now = std::to_string(kNow);
    const std::string header = base64UrlEncode(R"({"alg":"none"})");
    struct Case {
        const char* what;
        std::string token;
        bool notExpired;
        bool valid;
    };
    // A token is valid only with a sub claim of any JSON type and an integer exp strictly after
    // now. For example, exp equal to kNow is already expired while kNow + 1 is not. A fraction, a
    // text, a negative value or no exp counts as expired, a value beyond 64 bits counts as far
    // future, and a malformed token (wrong number of parts, bad base64url, payload not a JSON
    // object, header not JSON) is neither unexpired nor valid.
    const Case cases[] = {
        {"exp equal to now is expired", tokenWith(R"({"sub":"u1","exp":)" + now + "}"), false, false},
        {"exp one second later is not", tokenWith(R"({"sub":"u1","exp":)" + std::to_string(kNow + 1) + "}"), true, true},
        {"no sub: unexpired, not valid", tokenWith(R"({"exp":)" + std::to_string(kNow + 60) + "}"), true, false},
        {"sub of any JSON type", tokenWith(R"({"sub":42,"exp":)" + std::to_string(kNow + 60) + "}"), true, true},
        {"exp with a fraction", tokenWith(R"({"sub":"u1","exp":12.5})"), false, false},
        {"exp as text", tokenWith(R"({"sub":"u1","exp":")" + std::to_string(kNow + 60) + "\"}"), false, false},
        {"exp far beyond 64 bits of signed seconds", tokenWith(R"({"sub":"u1","exp":18446744073709551615})"), true, true},
        {"exp in the past", tokenWith(R"({"sub":"u1","exp":-5})"), false, false},
        {"no exp", tokenWith(R"({"sub":"u1"})"), false, false},
        {"empty", "", false, false},
        {"not a JSON Web Token", "not-a-token", false, false},
        {"two parts", header + "." + base64UrlEncode(R"({"sub":"u1","exp":1e10})"), false, false},
        {"four parts", tokenWith(R"({"sub":"u1","exp":9999999999})") + ".", false, false},
        {"payload not base64url", header + ".e30*.", false, false},
        {"payload not an object", header + "." + base64UrlEncode("[1,2]") + ".", false, false},
        {"payload not JSON", header + "." + base64UrlEncode("{\"sub\":") + ".", false, false},
        {"header not JSON", base64UrlEncode("alg") + "." + base64UrlEncode(R"({"sub":"u","exp":9999999999})") + ".",
         false, false},
    };
    // A fresh token for each case, so no claims carry over from the case before; the raw text is
    // kept as given whether or not it decodes.
    for (const Case& c : cases) {
        JWTToken token(&clock);
        token.setToken(c.token);
        EXPECT_EQ(token.isNotExpired(), c.notExpired) << c.what;
        EXPECT_EQ(token.isValid(), c.valid) << c.what;
        EXPECT_EQ(token.getToken(), c.token) << c.what;
    }

    // Padding, where the length allows it, is accepted.
    const std::string padded = base64UrlEncode(R"({"sub":"u","exp":9999999999})");
    ASSERT_NE(padded.size() % 4, 0u);
    JWTToken withPadding(&clock);
    withPadding.setToken(header + "." + padded + std::string(4 - padded.size() % 4, '=') + ".");
    EXPECT_TRUE(withPadding.isValid());
}

TEST(JWTToken, ClaimsFollowTheCurrentToken)
{
    platform::FakeClock clock = clockAtNow();
    JWTToken token(&clock);
    EXPECT_TRUE(token.claims().empty());

    token.setToken(tokenWith(R"({"sub":"u1","exp":9999999999,"email":"a@b.example"})"));
    ASSERT_TRUE(token.isValid());
    EXPECT_EQ(token.claims().at("email"), "a@b.example");

    // A text that does not decode drops the previous token's claims rather than keeping them.
    token.setToken("garbage");
    EXPECT_FALSE(token.isValid()) << "a token that does not decode keeps no claims of the one before";
    EXPECT_TRUE(token.claims().empty());

    token.setToken(tokenWith(R"({"sub":"u1","exp":9999999999})"));
    token.clear();
    EXPECT_EQ(token.getToken(), "");
    EXPECT_FALSE(token.isValid()) << "an empty token is never valid";

    token.setToken(tokenWith(R"({"sub":"u1","exp":)" + std::to_string(kNow + 10) + "}"));
    EXPECT_TRUE(token.isValid());
    // Ten seconds on, now equals exp, which counts as expired: validity is computed again at each
    // call, not when the token was set.
    clock.advance(std::chrono::seconds(10));
    EXPECT_FALSE(token.isValid()) << "expiry is judged at each call";
}

// The saved file holds exactly the token plus the protector's fixed overhead, is readable and
// writable by the owner only, and has the key file created beside it. Loading it back gives the
// same text and the same claims.
TEST(JWTToken, SavedTokenLoadsBackFromTheProtectedFile)
{
    testsupport::TempDir dir;
    platform::FakeClock clock = clockAtNow();
    const std::string path = (dir / "authr").string();
    JWTToken saved(&clock);
    saved.setToken(tokenWith(R"({"sub":"u1","exp":9999999999,"given_name":"Ada"})"));
    ASSERT_TRUE(saved.saveToFile(path));

    const std::string file = testsupport::readFile(path);
    EXPECT_EQ(file.size(), saved.getToken().size() + platform::PosixDataProtector::kOverhead);
    EXPECT_EQ(file.find(saved.getToken()), std::string::npos) << "the token is not stored in the clear";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(dir / JWTToken::kKeyFileName)) << "the key is made beside the token file";

    JWTToken loaded(&clock);
    ASSERT_TRUE(loaded.loadFromFile(path));
    EXPECT_EQ(loaded.getToken(), saved.getToken());
    EXPECT_EQ(loaded.claims(), saved.claims());

    // An empty token is saved as a blob of empty data, which loads as no token.
    JWTToken empty(&clock);
    ASSERT_TRUE(empty.saveToFile(path));
    EXPECT_EQ(testsupport::readFile(path).size(), platform::PosixDataProtector::kOverhead);
    EXPECT_FALSE(loaded.loadFromFile(path));
    EXPECT_EQ(loaded.getToken(), saved.getToken()) << "the loaded token keeps its value";
}

// Each case sizes the token so that the saved file has exactly fileBytes bytes. Files up to 65536
// bytes load, while 65537 is refused and the earlier token stays.
TEST(JWTToken, ReadsTokenFilesFromOneByteUpTo64KiB)
{
    struct Case {
        std::size_t fileBytes;
        bool read;
    };
    // A refresh token with the blob's overhead easily passes 1 KiB: such files must still be read.
    const Case cases[] = {{1023, true}, {1024, true}, {60000, true}, {65536, true}, {65537, false}};
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string path = (dir / "authr").string();
        JWTToken token;
        token.setToken(std::string(c.fileBytes - platform::PosixDataProtector::kOverhead, 't'));
        ASSERT_TRUE(token.saveToFile(path));
        ASSERT_EQ(fs::file_size(path), c.fileBytes);

        JWTToken loaded;
        loaded.setToken("before");
        EXPECT_EQ(loaded.loadFromFile(path), c.read) << c.fileBytes;
        EXPECT_EQ(loaded.getToken(), c.read ? token.getToken() : "before") << c.fileBytes;
    }

    testsupport::TempDir dir;
    JWTToken loaded;
    loaded.setToken("before");
    // An empty file, a missing file and an empty path each fail without touching the token.
    EXPECT_FALSE(loaded.loadFromFile(dir.write("authr", "").string())) << "an empty file is ignored";
    EXPECT_FALSE(loaded.loadFromFile((dir / "missing").string()));
    EXPECT_FALSE(loaded.loadFromFile(""));
    EXPECT_EQ(loaded.getToken(), "before");
}

TEST(JWTToken, FilesThatDoNotUnprotectLeaveTheTokenAlone)
{
    testsupport::TempDir dir;
    const std::string path = (dir / "authr").string();
    JWTToken token;
    token.setToken(tokenWith(R"({"sub":"u1","exp":9999999999})"));
    ASSERT_TRUE(token.saveToFile(path));
    const std::string good = testsupport::readFile(path);

    platform::PosixDataProtector protector(JWTToken::keyFileFor(path));
    std::string otherEntropy;
    // The same token and key with different entropy, so this blob differs from the good one in its
    // entropy alone; the load must still fail.
    ASSERT_TRUE(protector.protect(token.getToken(), std::string(12, '\x5a'), otherEntropy));
    std::string flipped = good;
    // Flips a single bit in the middle byte of the good blob, which must make it fail to
    // unprotect.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x20);

    for (const std::string& blob : {otherEntropy, flipped}) {
        dir.write("authr", blob);
        JWTToken loaded;
        loaded.setToken("before");
        EXPECT_FALSE(loaded.loadFromFile(path));
        EXPECT_EQ(loaded.getToken(), "before");
    }

    // A key file others can read is refused for loading and for saving; the token file stays.
    dir.write("authr", good);
    // A key file readable by group and others (0644) makes both load and save fail, and the failed
    // save leaves the token file's bytes unchanged.
    ASSERT_EQ(::chmod((dir / JWTToken::kKeyFileName).c_str(), 0644), 0);
    JWTToken loaded;
    EXPECT_FALSE(loaded.loadFromFile(path));
    EXPECT_FALSE(token.saveToFile(path));
    EXPECT_EQ(testsupport::readFile(path), good);
}

TEST(JWTToken, FileGoesThroughTheProtectorAndTheWriter)
{
    testsupport::TempDir dir;
    const std::string path = (dir / "authr").string();
    platform::FakeDataProtector protector;
    platform::FakeAtomicFileWriter writer;
    JWTToken token;
    token.setToken("abc");

    // With the fakes, one save makes exactly one protect call (12 bytes of entropy, 3 bytes of
    // data) and exactly one write of the whole blob to the given path.
    ASSERT_TRUE(token.saveToFile(path, protector, writer));
    ASSERT_EQ(writer.calls.size(), 1u);
    EXPECT_EQ(writer.calls[0].first, path);
    EXPECT_EQ(protector.calls, std::vector<std::string>{"protect 12 3"}) << "12 bytes of entropy";
    // Taking the entropy back out of the written blob lets the next check rebuild the exact blob
    // the writer should have received.
    const std::string entropy = writer.calls[0].second.substr(8, 12); // "fake:12:" + entropy + data
    EXPECT_EQ(writer.calls[0].second, platform::FakeDataProtector::blobFor("abc", entropy));

    JWTToken loaded;
    ASSERT_TRUE(loaded.loadFromFile(path, protector));
    EXPECT_EQ(loaded.getToken(), "abc");

    // A protect failure, and then a writer failure, each make the save return false; after both,
    // the file still holds the blob from the first save.
    protector.failProtect = true;
    token.setToken("other");
    EXPECT_FALSE(token.saveToFile(path, protector, writer));
    protector.failProtect = false;
    writer.failure = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_FALSE(token.saveToFile(path, protector, writer));
    EXPECT_EQ(testsupport::readFile(path), platform::FakeDataProtector::blobFor("abc", entropy))
        << "a failed save leaves the file as it was";
}

TEST(JWTToken, ReadsTheFilesOfEarlierVersions)
{
    // A token file and its key as an earlier version of the program wrote them: the entropy and
    // the blob's layout must never change, or every user is signed out by an update.
    testsupport::TempDir dir;
    const fs::path fixtures = testsupport::testDataDir() / "token-file";
    fs::copy_file(fixtures / "authr", dir / "authr");
    fs::copy_file(fixtures / "authr.key", dir / "authr.key");
    // The copied key must be owner read-write only, or loading refuses it, as the 0644 check above
    // shows.
    fs::permissions(dir / "authr.key", fs::perms::owner_read | fs::perms::owner_write);

    JWTToken token;
    ASSERT_TRUE(token.loadFromFile((dir / "authr").string()));
    // The fixture's token must come back byte for byte; any change to the entropy or the blob's
    // layout fails here.
    EXPECT_EQ(token.getToken(), testsupport::readFile(fixtures / "token.txt"));
}
