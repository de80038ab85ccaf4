#pragma once
// A fresh TLS identity for a stand-in service on this machine: a new P-256 key and a certificate
// signed by that key for the names "localhost" and "127.0.0.1", written as PEM files. A client
// trusts the service by trusting the certificate file itself.

#include <string>

namespace cloudservice {

struct TlsIdentity {
    std::string certificateFile; // PEM certificate
    std::string privateKeyFile;  // PEM private key, readable by the owner only
};

// Writes "<name>.crt" and "<name>.key" into `folder` (which must exist). The certificate is valid
// from an hour ago for a day. Throws std::runtime_error when a step fails.
TlsIdentity makeSelfSignedIdentity(const std::string& folder, const std::string& name = "service");

} // namespace cloudservice
