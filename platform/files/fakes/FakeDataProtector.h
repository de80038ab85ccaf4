#pragma once
// Data protection for tests: a blob is "fake:" + the entropy's length and bytes + the data, so
// a test can read it and unprotecting with other entropy fails as it does for real. Every call is
// recorded ("protect 12 4" = entropy bytes, data bytes; "unprotect 12 30"); `failProtect` and
// `failUnprotect` make the next calls fail.

#include "platform/files/DataProtector.h"

#include <string>
#include <vector>

namespace platform {

class FakeDataProtector final : public DataProtector {
public:
    std::vector<std::string> calls;
    bool failProtect = false;
    bool failUnprotect = false;

    static std::string blobFor(std::string_view data, std::string_view entropy)
    {
        return "fake:" + std::to_string(entropy.size()) + ":" + std::string(entropy) + std::string(data);
    }

    bool protect(std::string_view data, std::string_view entropy, std::string& blob) override
    {
        calls.push_back("protect " + std::to_string(entropy.size()) + " " + std::to_string(data.size()));
        if (failProtect)
            return false;
        blob = blobFor(data, entropy);
        return true;
    }
    bool unprotect(std::string_view blob, std::string_view entropy, std::string& data) override
    {
        calls.push_back("unprotect " + std::to_string(entropy.size()) + " " + std::to_string(blob.size()));
        const std::string prefix = blobFor("", entropy);
        if (failUnprotect || blob.substr(0, prefix.size()) != prefix)
            return false;
        data = std::string(blob.substr(prefix.size()));
        return true;
    }
};

} // namespace platform
