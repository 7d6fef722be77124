#pragma once

#include <string>

namespace qlx::testpeer {

// Certificates made afresh in a folder for the HTTPS tests: a CA, a server certificate for 127.0.0.1 and
// "localhost" signed by it, with its key, and an unrelated CA that signed nothing here. All PEM files.
class TestCertificates {
 public:
  explicit TestCertificates(const std::string& folder);

  bool Ok() const { return ok_; }
  const std::string& CaFile() const { return caFile_; }
  const std::string& ServerCertificateFile() const { return serverCertificateFile_; }
  const std::string& ServerKeyFile() const { return serverKeyFile_; }
  const std::string& UnrelatedCaFile() const { return unrelatedCaFile_; }

 private:
  std::string caFile_;
  std::string serverCertificateFile_;
  std::string serverKeyFile_;
  std::string unrelatedCaFile_;
  bool ok_ = false;
};

}  // namespace qlx::testpeer
