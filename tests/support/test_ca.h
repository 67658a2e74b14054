// TestCa: a throw-away certificate authority and server certificates, made at test time.
#pragma once

#include <string>

#include "support/harness.h"

namespace mj::test {

// Everything is written as PEM files into a temporary folder that goes with the object.
class TestCa {
public:
    TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // The CA certificate a client trusts explicitly.
    const std::string& caFile() const { return caFile_; }
    // Server certificate and key for 127.0.0.1 and localhost, signed by the CA.
    const std::string& certFile() const { return certFile_; }
    const std::string& keyFile() const { return keyFile_; }
    // A self-signed certificate and key for the same names, trusted by nobody.
    const std::string& untrustedCertFile() const { return untrustedCertFile_; }
    const std::string& untrustedKeyFile() const { return untrustedKeyFile_; }

private:
    TempDir dir_;
    std::string caFile_;
    std::string certFile_;
    std::string keyFile_;
    std::string untrustedCertFile_;
    std::string untrustedKeyFile_;
};

}  // namespace mj::test
