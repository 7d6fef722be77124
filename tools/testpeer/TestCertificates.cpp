/*
 * Generates three P-256 keys, builds two self-signed authorities and a server certificate signed
 * by the first, and writes them as PEM files. The constructor does all the work in order and
 * returns at the first failure, leaving Ok() false. MakeCertificate serves both kinds of
 * certificate; the owning pointers free the OpenSSL objects on each path out.
 */
#include "tools/testpeer/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace qlx::testpeer {

namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileDeleter {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Certificate = std::unique_ptr<X509, CertificateDeleter>;

// Seven days, 604800 seconds, counted from the moment of creation.
constexpr long kValidSeconds = 7 * 24 * 3600;

bool AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context lets OpenSSL derive the key identifiers: the subject's from the certificate's own
  // key, the authority's from the issuer. The public key must therefore be set before this runs.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (extension == nullptr) return false;
  const bool ok = X509_add_ext(certificate, extension, -1) == 1;
  // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
  X509_EXTENSION_free(extension);
  return ok;
}

// A certificate for the key, named `name`, signed by the issuer (itself when issuer is null).
Certificate MakeCertificate(EVP_PKEY* key, const char* name, long serial, X509* issuer, EVP_PKEY* issuer_key,
                            bool authority) {
  Certificate certificate(X509_new());
  if (!certificate) return nullptr;
  X509* self = certificate.get();
  // The field counts from zero: 2 means X.509 version 3, which extensions require.
  X509_set_version(self, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(self), serial);
  // Starts an hour in the past, so that a slightly slow clock does not find the certificate not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(self), -3600);
  X509_gmtime_adj(X509_getm_notAfter(self), kValidSeconds);
  X509_set_pubkey(self, key);
  X509_NAME* subject = X509_get_subject_name(self);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1,
                             -1, 0);
  X509* signer = issuer != nullptr ? issuer : self;
  // Comes after the subject is filled in, because a self-signed certificate copies its own subject
  // as issuer.
  X509_set_issuer_name(self, X509_get_subject_name(signer));
  bool ok = true;
  if (authority) {
    ok = AddExtension(self, signer, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(self, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
         AddExtension(self, signer, NID_subject_key_identifier, "hash");
  } else {
    // The alternative names are what a client compares with the host it connects to. The authority
    // key identifier needs the subject key identifier that the authority branch puts into the
    // issuer; without it this extension fails.
    ok = AddExtension(self, signer, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExtension(self, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
         AddExtension(self, signer, NID_ext_key_usage, "serverAuth") &&
         AddExtension(self, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
         AddExtension(self, signer, NID_authority_key_identifier, "keyid:always");
  }
  // Signing comes last, since the signature covers the fields and extensions set above.
  if (!ok || X509_sign(self, issuer_key != nullptr ? issuer_key : key, EVP_sha256()) == 0) return nullptr;
  return certificate;
}

bool WriteCertificate(const std::string& path, X509* certificate) {
  std::unique_ptr<std::FILE, FileDeleter> file(std::fopen(path.c_str(), "wb"));
  return file && PEM_write_X509(file.get(), certificate) == 1;
}

bool WriteKey(const std::string& path, EVP_PKEY* key) {
  std::unique_ptr<std::FILE, FileDeleter> file(std::fopen(path.c_str(), "wb"));
  // No cipher is given, so the key is stored unencrypted and loads without a password.
  return file && PEM_write_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
}

}  // namespace

// The folder must exist already, as fopen creates none. Files written before a failure stay there,
// so check Ok() before using the paths.
TestCertificates::TestCertificates(const std::string& folder)
    : caFile_(folder + "/test-ca.pem"),
      serverCertificateFile_(folder + "/server.pem"),
      serverKeyFile_(folder + "/server-key.pem"),
      unrelatedCaFile_(folder + "/unrelated-ca.pem") {
  Key ca_key(EVP_EC_gen("P-256"));
  Key server_key(EVP_EC_gen("P-256"));
  Key unrelated_key(EVP_EC_gen("P-256"));
  if (!ca_key || !server_key || !unrelated_key) return;
  Certificate ca = MakeCertificate(ca_key.get(), "Quillex Test CA", 1, nullptr, nullptr, true);
  Certificate unrelated =
      MakeCertificate(unrelated_key.get(), "Quillex Unrelated CA", 2, nullptr, nullptr, true);
  if (!ca || !unrelated) return;
  Certificate server = MakeCertificate(server_key.get(), "127.0.0.1", 3, ca.get(), ca_key.get(), false);
  if (!server) return;
  ok_ = WriteCertificate(caFile_, ca.get()) && WriteCertificate(unrelatedCaFile_, unrelated.get()) &&
        WriteCertificate(serverCertificateFile_, server.get()) && WriteKey(serverKeyFile_, server_key.get());
}

}  // namespace qlx::testpeer
