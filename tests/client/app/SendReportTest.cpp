/*
 * Runs SendReport against real loopback listeners and checks both ends of each transfer: the
 * requests a listener recorded, and the returned bool with the line logged on failure. The fixture
 * builds a report file, certificates and an HTTPS listener, then a settings object that points at
 * them; each test changes one part of that setup before sending. An HTTP status outside 2xx and a
 * transfer that never completes are logged with the same wording, so the code number is what tells
 * them apart.
 */
#include "client/app/SendReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "client/app/CrashReportSettings.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/support/ClosedLoopbackPort.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/TestCertificates.h"
#include "tools/testpeer/WebListener.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;
using testpeer::TestCertificates;
using testpeer::WebListener;

// A report file, the test certificates and an HTTPS listener that trusts-chain to the test CA.
class SendReportFixture : public testing::Test {
 protected:
  void SetUp() override {
    // Keeps loopback requests from being routed through a proxy configured in the environment.
    platform::SetEnv("NO_PROXY", "127.0.0.1,localhost");
    folder_ = fs::path(platform::GetEnv("TMPDIR").value_or("/tmp"));
    report_ = folder_ / "crash-marlek-20200618-105648.zip";
    // The explicit length carries the bytes past the embedded zero; without it the string would
    // end after four bytes. The temporary stream closes at the end of the statement, so the file
    // is complete before anything reads it.
    std::ofstream(report_, std::ios::binary) << std::string("PK\x03\x04\x00\xff zip bytes\r\n--x", 19);
    certificates_.emplace(folder_.string());
    ASSERT_TRUE(certificates_->Ok());
    listener_.emplace(
        WebListener::Tls{certificates_->ServerCertificateFile(), certificates_->ServerKeyFile()});
    ASSERT_NE(listener_->Port(), 0);
    // The port is known only once the listener is up, so the URL is put together here at run time.
    settings_.url = "https://127.0.0.1:" + std::to_string(listener_->Port()) + "/bugs/crash/";
    settings_.email = "crash@example.invalid";
    // Larger than 32 bits can hold (4294967295), so a truncated id would show up in the user_id
    // part.
    settings_.userId = 1234567890123ull;
    settings_.caFile = certificates_->CaFile();
    settings_.connectTimeoutMs = 5000;
    settings_.totalTimeoutMs = 20000;
  }

  std::u16string Report() const { return Utf8ToWide(report_.string()); }

  fs::path folder_;
  fs::path report_;
  // Optional because both are built in SetUp, the listener from the certificate's files. Members
  // are destroyed in reverse order, so the listener goes before the certificates.
  std::optional<TestCertificates> certificates_;
  std::optional<WebListener> listener_;
  CrashReportSettings settings_;
};

using SendReport = SendReportFixture;

TEST_F(SendReport, PostsTheThreePartsInOrder) {
  // The qualifier is needed: inside this namespace the plain name SendReport finds the fixture
  // alias, not the function.
  ASSERT_TRUE(qlx::SendReport(Report(), settings_));
  const auto requests = listener_->Requests();
  // Asserted, not expected, because the lines below index into the requests and their parts.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/bugs/crash/");
  ASSERT_EQ(requests[0].parts.size(), 3u);
  EXPECT_EQ(requests[0].parts[0].name, "dump");
  EXPECT_EQ(requests[0].parts[0].fileName, "crash-marlek-20200618-105648.zip");
  EXPECT_EQ(requests[0].parts[0].bytes, std::string("PK\x03\x04\x00\xff zip bytes\r\n--x", 19));
  EXPECT_EQ(requests[0].parts[1].name, "email");
  EXPECT_EQ(requests[0].parts[1].bytes, "crash@example.invalid");
  EXPECT_EQ(requests[0].parts[2].name, "user_id");
  EXPECT_EQ(requests[0].parts[2].bytes, "1234567890123");
}

TEST_F(SendReport, ALargeReportArrivesWhole) {
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  // A period of 251 does not line up with power-of-two block sizes: byte 4096 is 80, not 0, so a
  // repeated, dropped or swapped block changes the content even if the total size still matches.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  std::ofstream(report_, std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_TRUE(qlx::SendReport(Report(), settings_));
  const auto requests = listener_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].parts.size(), 3u);
  EXPECT_EQ(requests[0].parts[0].bytes.size(), bytes.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
  EXPECT_TRUE(requests[0].parts[0].bytes == bytes);
}

TEST_F(SendReport, OnlyA2xxAnswerCountsAsSent) {
  const struct {
    int32_t status;
    bool sent;
  } cases[] = {{200, true}, {201, true}, {204, true}, {302, false}, {404, false}, {500, false}};
  for (const auto& c : cases) {
    listener_->SetStatus("/bugs/crash/", c.status);
    auto log = AttachRecordingLog();
    EXPECT_EQ(qlx::SendReport(Report(), settings_), c.sent) << c.status;
    // A success must log nothing. A failure logs the HTTP status itself, so 404 gives "SendReport
    // failed with code #404".
    const std::vector<std::string> expected_lines =
        c.sent ? std::vector<std::string>{}
               : std::vector<std::string>{"SendReport failed with code #" + std::to_string(c.status)};
    EXPECT_EQ(log->Texts(), expected_lines) << c.status;
  }
  // One request for each of the six cases: a rejected answer is not retried, and the 302 brings no
  // second request here.
  EXPECT_EQ(listener_->Requests().size(), 6u);
}

TEST_F(SendReport, RefusedOrFailedTransfersSendNothing) {
  // Built without certificates, so it serves plain HTTP; only the last check of this test uses it.
  WebListener plain;
  const test::ClosedLoopbackPort closed;
  CrashReportSettings unrelated = settings_;
  unrelated.caFile = certificates_->UnrelatedCaFile();
  CrashReportSettings remote_http = settings_;
  remote_http.url = "http://example.invalid/bugs/crash/";
  CrashReportSettings closed_port_settings = settings_;
  closed_port_settings.url = "https://127.0.0.1:" + std::to_string(closed.Port()) + "/bugs/crash/";
  // Each row spoils one thing, the CA, the scheme and host, the port or the file, and expects its
  // own code, so a case that failed for another reason would not pass.
  const struct {
    const char* name;
    CrashReportSettings settings;
    std::u16string report;
    const char* line;
  } cases[] = {
      {"unrelated CA", unrelated, Report(), "SendReport failed with code #60"},
      {"plain http elsewhere", remote_http, Report(), "SendReport failed with code #1"},
      {"closed port", closed_port_settings, Report(), "SendReport failed with code #7"},
      {"missing file", settings_, Utf8ToWide((folder_ / "missing.zip").string()),
       "SendReport failed with code #26"},
  };
  for (const auto& c : cases) {
    auto log = AttachRecordingLog();
    EXPECT_FALSE(qlx::SendReport(c.report, c.settings)) << c.name;
    EXPECT_EQ(log->Texts(), std::vector<std::string>{c.line}) << c.name;
  }
  // The missing-file case uses the good settings, so the single connection below also shows that
  // it fails before connecting.
  EXPECT_TRUE(listener_->Requests().empty());
  EXPECT_EQ(listener_->Connections(), 1u);  // the unrelated CA's handshake only

  // Same scheme as the refused remote case, but with a loopback host: plain HTTP is accepted here,
  // so the refusal above depends on the host and not on the scheme alone.
  CrashReportSettings loopback_http = settings_;
  loopback_http.url = "http://127.0.0.1:" + std::to_string(plain.Port()) + "/bugs/crash/";
  EXPECT_TRUE(qlx::SendReport(Report(), loopback_http));
  EXPECT_EQ(plain.Requests().size(), 1u);
}

TEST_F(SendReport, ASilentListenerRunsIntoTheTotalTimeOut) {
  listener_->SetSilent(true);
  // Well below the 5000 ms connect timeout left from SetUp, so the total limit is the one that
  // ends the wait.
  settings_.totalTimeoutMs = 600;
  auto log = AttachRecordingLog();
  EXPECT_FALSE(qlx::SendReport(Report(), settings_));
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"SendReport failed with code #28"});
}

}  // namespace
}  // namespace qlx
