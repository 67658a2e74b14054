/*
 * Generates P-256 keys and X.509 certificates with OpenSSL and writes them as PEM files. The
 * constructor makes a CA, a server certificate signed by it, and a second server certificate that
 * signs itself. MakeCert builds all three, and Check aborts the process when a checked step fails.
 * The CA's private key is never written and is gone when the constructor ends.
 */
#include "support/test_ca.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mj::test {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "test CA: %s failed\n", what);
        std::abort();
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "EVP_EC_gen");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context supplies the keys that "hash" and "keyid" values are worked out from; for a
    // self-signed certificate, issuer and subject are the same object.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "X509V3_EXT_conf_nid");
    Check(X509_add_ext(cert, ext, -1) == 1, "X509_add_ext");
    // X509_add_ext stores a copy, so the extension made here must still be freed.
    X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`; self-signed when `issuer` is null.
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa) {
    Cert cert(X509_new());
    Check(cert != nullptr, "X509_new");
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);

    BIGNUM* serial = BN_new();
    // 63 random bits keep the serial positive within 8 bytes and make two equal serials very
    // unlikely.
    Check(serial && BN_rand(serial, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "BN_rand");
    Check(BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get())) != nullptr, "serial");
    BN_free(serial);

    // Starting an hour back allows for small clock differences; the end is 7 * 24 * 3600 = 604800
    // seconds from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    Check(X509_set_pubkey(cert.get(), key) == 1, "X509_set_pubkey");

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("mj tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    X509* signer = issuer ? issuer : cert.get();
    // Copies the signer's subject, which for a self-signed certificate is the name filled in just
    // above, so this must follow those entries.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    // The order matters: when the certificate signs itself, the authority identifier is read from
    // this subject identifier, and "always" makes a missing one an error. The public key must
    // already be set for the hash.
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients match the host they connect to against these names, so both the address and
        // localhost are listed.
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers all the fields and extensions above.
    // X509_sign returns the signature's length, hence the test for more than zero.
    Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

void WriteCert(const std::string& path, X509* cert) {
    BIO* bio = BIO_new_file(path.c_str(), "w");
    Check(bio != nullptr, "BIO_new_file");
    Check(PEM_write_bio_X509(bio, cert) == 1, "PEM_write_bio_X509");
    BIO_free(bio);
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    BIO* bio = BIO_new_file(path.c_str(), "w");
    Check(bio != nullptr, "BIO_new_file");
    // No cipher is given, so the key is written unencrypted and a server can load it without a
    // passphrase.
    Check(PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "PEM_write_bio_PrivateKey");
    BIO_free(bio);
}

}  // namespace

// The paths are built from dir_, which must stay declared before them in the class, as members are
// initialised in that order.
TestCa::TestCa()
    : caFile_(dir_.File("ca.pem")),
      certFile_(dir_.File("server.pem")),
      keyFile_(dir_.File("server-key.pem")),
      untrustedCertFile_(dir_.File("untrusted.pem")),
      untrustedKeyFile_(dir_.File("untrusted-key.pem")) {
    Key caKey = NewKey();
    Cert ca = MakeCert(caKey.get(), "mj test CA", nullptr, nullptr, /*isCa=*/true);
    WriteCert(caFile_, ca.get());

    Key serverKey = NewKey();
    Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), /*isCa=*/false);
    WriteCert(certFile_, server.get());
    WriteKey(keyFile_, serverKey.get());

    Key otherKey = NewKey();
    // Has the same names as the server certificate, so a client that checks both rejects it for
    // its issuer and not for a host mismatch.
    Cert other = MakeCert(otherKey.get(), "127.0.0.1", nullptr, nullptr, /*isCa=*/false);
    WriteCert(untrustedCertFile_, other.get());
    WriteKey(untrustedKeyFile_, otherKey.get());
}

}  // namespace mj::test
