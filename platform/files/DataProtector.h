#pragma once
// Protecting a small secret (the stored sign-in token) for the current user: the protected blob can
// be kept in an ordinary file, and only this user, with the same entropy, can turn it back into the
// secret. A changed byte, other entropy or another user's key makes unprotecting fail.

#include <string>
#include <string_view>

namespace platform {

class DataProtector {
public:
    virtual ~DataProtector() = default;

    // Protects `data` (possibly empty) with `entropy` bound to it. On success sets `blob` and
    // returns true; on failure returns false and leaves `blob` as it was.
    virtual bool protect(std::string_view data, std::string_view entropy, std::string& blob) = 0;
    // Recovers the data of a blob made by protect() with the same entropy. On success sets `data`
    // (possibly empty) and returns true; on failure returns false and leaves `data` as it was.
    virtual bool unprotect(std::string_view blob, std::string_view entropy, std::string& data) = 0;
};

// AES-256-GCM with a random 256-bit key of the user's own, kept in a key file.
//
// Blob: a version byte (1), a random 12-byte nonce, the ciphertext (as long as the data) and the
// 16-byte authentication tag. The entropy is the additional authenticated data: it is not stored,
// and unprotecting with other entropy fails the tag check.
//
// The key file holds the 32 key bytes and nothing else. protect() makes it on first use, with mode
// 0600, published under its name in one step (a link that fails when the name exists), so two
// programs starting at once agree on one key; unprotect() never makes one. A key file is used only
// when it is a regular file (not a link) owned by this user that no one else may read or write;
// otherwise, and when it is not 32 bytes long, both operations fail and the file is left alone.
class PosixDataProtector final : public DataProtector {
public:
    static constexpr unsigned char kVersion = 1;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kNonceBytes = 12;
    static constexpr std::size_t kTagBytes = 16;
    static constexpr std::size_t kOverhead = 1 + kNonceBytes + kTagBytes;

    explicit PosixDataProtector(std::string keyFile);

    bool protect(std::string_view data, std::string_view entropy, std::string& blob) override;
    bool unprotect(std::string_view blob, std::string_view entropy, std::string& data) override;

    const std::string& keyFile() const { return keyFile_; }

private:
    std::string keyFile_;
};

} // namespace platform
