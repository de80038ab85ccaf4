/*
 * Builds a self-signed certificate with OpenSSL and writes it and its key as PEM files. The key,
 * certificate and extensions live in unique_ptrs whose deleters call the matching OpenSSL free
 * functions. Each step goes through require, which throws std::runtime_error naming the step, so a
 * failure at any step frees what was made so far. The key file is written before the certificate,
 * and each file is closed at the end of its own block.
 */
#include "tools/cloudservice/TlsIdentity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace cloudservice {

namespace {

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct X509Deleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct ExtensionDeleter {
    void operator()(X509_EXTENSION* ext) const { X509_EXTENSION_free(ext); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("TLS identity: ") + what);
}

void addExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Subject and issuer are both the certificate itself; the subject key identifier's "hash"
    // value takes the public key from the subject certificate, which is why the public key is set
    // before these calls.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionDeleter> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    require(ext && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
}

// Opens `path` for writing with the given permission bits (new files only get them at creation,
// so an existing file is replaced).
std::unique_ptr<std::FILE, FileCloser> openForWriting(const std::string& path, mode_t mode)
{
    ::unlink(path.c_str());
    // O_EXCL after the unlink makes the mode apply to a freshly created file. If something
    // recreates the path in between, the open fails and require throws.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    require(fd >= 0, "cannot create file");
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "w"));
    // When fdopen fails, no FILE owns the descriptor to close it, so it is closed here.
    if (!file)
        ::close(fd);
    require(file != nullptr, "cannot open file");
    return file;
}

} // namespace

TlsIdentity makeSelfSignedIdentity(const std::string& folder, const std::string& name)
{
    std::unique_ptr<EVP_PKEY, PkeyDeleter> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    require(key != nullptr, "key generation");

    std::unique_ptr<X509, X509Deleter> cert(X509_new());
    require(cert != nullptr, "certificate");
    require(X509_set_version(cert.get(), X509_VERSION_3) == 1, "version");

    unsigned char serial[16];
    require(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // BN_bin2bn reads big-endian, so serial[0] holds the bit that decides the sign.
    serial[0] &= 0x7F; // a positive number
    BIGNUM* serialNumber = BN_bin2bn(serial, sizeof serial, nullptr);
    require(serialNumber != nullptr, "serial");
    const bool serialSet = BN_to_ASN1_INTEGER(serialNumber, X509_get_serialNumber(cert.get())) != nullptr;
    // The BIGNUM is freed before the result is checked, so a throw does not leak it.
    BN_free(serialNumber);
    require(serialSet, "serial");

    // Offsets are in seconds from now: notBefore one hour back, notAfter 86400 seconds ahead.
    require(X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr, "validity");
    require(X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600) != nullptr, "validity");
    require(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");

    X509_NAME* subject = X509_get_subject_name(cert.get());
    require(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0) == 1,
            "subject");
    require(X509_set_issuer_name(cert.get(), subject) == 1, "issuer");

    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");

    require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    TlsIdentity identity{folder + "/" + name + ".crt", folder + "/" + name + ".key"};
    {
        auto file = openForWriting(identity.privateKeyFile, 0600);
        // The key is written without a cipher or passphrase. fflush makes a write error visible
        // before the file is closed.
        require(PEM_write_PrivateKey(file.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1
                    && std::fflush(file.get()) == 0,
                "writing the key");
    }
    {
        auto file = openForWriting(identity.certificateFile, 0644);
        require(PEM_write_X509(file.get(), cert.get()) == 1 && std::fflush(file.get()) == 0,
                "writing the certificate");
    }
    return identity;
}

} // namespace cloudservice
