/*
 * Protects a secret with AES-256-GCM under a per-user key file. protect() reads the key file,
 * makes it when it does not exist, and builds a blob of a version byte, a fresh nonce, the
 * ciphertext and the tag. unprotect() only reads the key file; it checks the blob's size and
 * version, then decrypts and verifies the tag. Each operation holds the key in a KeyHolder, so the
 * bytes are wiped on every return path, and writes its output only after every step has succeeded.
 */
#include "platform/files/DataProtector.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

using Key = std::array<unsigned char, PosixDataProtector::kKeyBytes>;

// Wipes the key from memory when it goes out of scope.
struct KeyHolder {
    Key bytes{};
    // OPENSSL_cleanse is used because a plain memset on memory about to die may be optimised away.
    ~KeyHolder() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Lets the context be freed on each of the early returns in protect() and unprotect().
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The most data one blob carries; far above any token, and within the cipher interface's int.
constexpr std::size_t kMaxData = std::size_t{1} << 30;

// Loops over short reads and retries EINTR; end of file before `size` bytes (n == 0) returns
// false.
bool readExactly(int fd, unsigned char* out, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, out, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A write of zero bytes counts as failure, so the loop cannot spin forever.
bool writeExactly(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Missing is only ENOENT, and it is the one state that lets protect() make a key; anything else is
// Refused, and the file is left alone.
enum class KeyState { Ok, Missing, Refused };

// Reads the key from a file that only this user can read or change; a link, another owner, any
// access for group or others, or a size other than the key's refuses it.
KeyState readKey(const std::string& path, Key& key)
{
    // O_NOFOLLOW makes a symbolic link fail to open, so it is Refused; O_NONBLOCK keeps a FIFO
    // from blocking the open, and the S_ISREG check then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Refused;
    struct stat st {};
    // The checks run through fstat on the open descriptor, so they judge the very file that is
    // read, not whatever the name points to later.
    const bool trusted = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0 && st.st_size == static_cast<off_t>(key.size());
    const bool read = trusted && readExactly(fd, key.data(), key.size());
    ::close(fd);
    return read ? KeyState::Ok : KeyState::Refused;
}

// Makes a new random key and publishes it under `path` unless a key file appeared there first;
// then the key in the file at `path` is the one to use.
KeyState makeKey(const std::string& path, Key& key)
{
    // The folder is synced after the link; "/a/b/key" gives "/a/b", "/key" gives "/" and "key"
    // gives ".".
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // The temporary file sits beside the key file, for example "/a/b/key.XXXXXX", so link() stays
    // within one file system.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');

    KeyHolder fresh;
    // The key is drawn before any file exists, so a failing random source leaves nothing on disk.
    if (RAND_bytes(fresh.bytes.data(), static_cast<int>(fresh.bytes.size())) != 1)
        return KeyState::Refused;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return KeyState::Refused;
    // The bytes are flushed before the name is published, so a crash cannot leave a named but
    // empty key.
    const bool written = writeExactly(fd, fresh.bytes.data(), fresh.bytes.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link() fails when the name exists: of two programs making a key at once, one key wins.
    const bool linked = written && ::link(temp.data(), path.c_str()) == 0;
    // errno is read before unlink() can change it.
    const bool lost = written && !linked && errno == EEXIST;
    ::unlink(temp.data());
    // Only the published name remains; syncing the folder makes that name durable.
    if (linked) {
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        key = fresh.bytes;
        return KeyState::Ok;
    }
    // The loser reads the winner's key, so both programs use one key; readKey may still refuse
    // that file.
    return lost ? readKey(path, key) : KeyState::Refused;
}

} // namespace

// An empty key file name makes both operations fail.
PosixDataProtector::PosixDataProtector(std::string keyFile) : keyFile_(std::move(keyFile)) {}

bool PosixDataProtector::protect(std::string_view data, std::string_view entropy, std::string& blob)
{
    // The limits keep every size within the int casts below.
    if (keyFile_.empty() || data.size() > kMaxData || entropy.size() > kMaxData)
        return false;
    KeyHolder key;
    KeyState state = readKey(keyFile_, key.bytes);
    if (state == KeyState::Missing)
        state = makeKey(keyFile_, key.bytes);
    if (state != KeyState::Ok)
        return false;

    // With 10 bytes of data the blob is 39 bytes: byte 0 version, bytes 1-12 nonce, bytes 13-22
    // ciphertext and bytes 23-38 tag.
    std::string out(kOverhead + data.size(), '\0');
    auto* const outBytes = reinterpret_cast<unsigned char*>(out.data());
    unsigned char* const nonce = outBytes + 1;
    unsigned char* const cipherText = nonce + kNonceBytes;
    unsigned char* const tag = cipherText + data.size();
    outBytes[0] = kVersion;
    if (RAND_bytes(nonce, static_cast<int>(kNonceBytes)) != 1)
        return false;

    const CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The cipher is chosen first, so the 12-byte nonce length can be set before the key and nonce
    // go in.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.bytes.data(), nonce) != 1)
        return false;
    // A null output buffer feeds the entropy as additional authenticated data; it is skipped when
    // empty.
    if (!entropy.empty()
        && EVP_EncryptUpdate(context.get(), nullptr, &length, bytesOf(entropy), static_cast<int>(entropy.size())) != 1)
        return false;
    // Reset so that the ciphertext length is not mistaken for the AAD length.
    length = 0;
    if (!data.empty()
        && EVP_EncryptUpdate(context.get(), cipherText, &length, bytesOf(data), static_cast<int>(data.size())) != 1)
        return false;
    // GCM's final step adds no bytes; the length check confirms that the ciphertext fills exactly
    // its slot before the tag.
    if (EVP_EncryptFinal_ex(context.get(), cipherText + length, &finalLength) != 1
        || static_cast<std::size_t>(length + finalLength) != data.size()
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) != 1)
        return false;
    // Assigned only here, so each failure leaves `blob` untouched.
    blob = std::move(out);
    return true;
}

bool PosixDataProtector::unprotect(std::string_view blob, std::string_view entropy, std::string& data)
{
    // Rejects blobs shorter than 29 bytes or of another version before any key is read; unprotect
    // never creates a key.
    if (keyFile_.empty() || blob.size() < kOverhead || blob.size() - kOverhead > kMaxData || entropy.size() > kMaxData
        || static_cast<unsigned char>(blob[0]) != kVersion)
        return false;
    KeyHolder key;
    if (readKey(keyFile_, key.bytes) != KeyState::Ok)
        return false;

    const std::size_t size = blob.size() - kOverhead;
    const unsigned char* const nonce = bytesOf(blob) + 1;
    const unsigned char* const cipherText = nonce + kNonceBytes;
    // Copied into a writable array because the tag is passed through EVP_CIPHER_CTX_ctrl's
    // non-const pointer.
    std::array<unsigned char, kTagBytes> tag{};
    std::copy(cipherText + size, cipherText + size + kTagBytes, tag.begin());

    std::string out(size, '\0');
    auto* const plainText = reinterpret_cast<unsigned char*>(out.data());
    const CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    bool ok = context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.bytes.data(), nonce) == 1;
    if (ok && !entropy.empty())
        ok = EVP_DecryptUpdate(context.get(), nullptr, &length, bytesOf(entropy), static_cast<int>(entropy.size())) == 1;
    length = 0;
    if (ok && size > 0)
        ok = EVP_DecryptUpdate(context.get(), plainText, &length, cipherText, static_cast<int>(size)) == 1;
    // The expected tag must be set before DecryptFinal, which fails on any changed byte, other
    // entropy or another key.
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), plainText + length, &finalLength) == 1
        && static_cast<std::size_t>(length + finalLength) == size;
    if (!ok) {
        // Nothing of a blob that failed its check leaves this function.
        OPENSSL_cleanse(out.data(), out.size());
        return false;
    }
    // Assigned only after the tag has been verified.
    data = std::move(out);
    return true;
}

} // namespace platform
