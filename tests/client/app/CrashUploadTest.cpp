/*
 * Crashes a child in mode 1 with its report address set to a local HTTPS listener, then compares
 * what arrived there with the zip left in the storage folder. SetUp must have the certificates and
 * the listener ready before CrashAnswering runs, because the child's arguments carry the
 * listener's port and the CA file.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "engine/core/system/StorageFolder.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "tests/support/ReadFileText.h"
#include "tools/testpeer/TestCertificates.h"
#include "tools/testpeer/WebListener.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// A child that faults with the client's reporting aimed at an HTTPS listener, answering the question.
class CrashUpload : public testing::Test {
 protected:
  void SetUp() override {
    storage_ = fs::path(WideToUtf8(StoragePath("Pelwin", "Marlek")));
    certificates_.emplace(platform::GetEnv("TMPDIR").value_or("/tmp"));
    ASSERT_TRUE(certificates_->Ok());
    // The certificates come first because the listener is built from their files. Members are
    // destroyed in reverse order, so the listener also goes before them.
    listener_.emplace(
        testpeer::WebListener::Tls{certificates_->ServerCertificateFile(), certificates_->ServerKeyFile()});
    ASSERT_NE(listener_->Port(), 0);
  }

  void CrashAnswering(const std::string& answer) {
    platform::ChildProcess child = platform::ChildProcess::Spawn(
        {QLX_CRASH_CHILD, "null", "1",
         "--crash-url=https://127.0.0.1:" + std::to_string(listener_->Port()) + "/bugs/crash/",
         "--crash-ca-file=" + certificates_->CaFile(), "--crash-total-timeout-ms=20000"},
        {"NO_PROXY=127.0.0.1,localhost", "QLX_MESSAGEBOX=" + answer});
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(child.Started());
    const platform::ProcessExit exit = child.Wait(40000);
    EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Signalled);
    EXPECT_EQ(exit.code, SIGSEGV);
  }

  // Gives the first zip found, or an empty path when there is none.
  fs::path Zip() const {
    for (const auto& entry : fs::directory_iterator(storage_))
      if (entry.path().extension() == ".zip") return entry.path();
    return fs::path();
  }

  fs::path storage_;
  std::optional<testpeer::TestCertificates> certificates_;
  std::optional<testpeer::WebListener> listener_;
};

TEST_F(CrashUpload, YesSendsTheZipByteForByte) {
  CrashAnswering("yes");
  const fs::path zip = Zip();
  ASSERT_FALSE(zip.empty());
  const auto requests = listener_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].parts.size(), 3u);
  EXPECT_EQ(requests[0].parts[0].name, "dump");
  EXPECT_EQ(requests[0].parts[0].fileName, zip.filename().string());
  // The upload must equal the zip still on disk, so sending may neither change nor delete it.
  EXPECT_EQ(requests[0].parts[0].bytes, test::ReadFileText(zip));
  EXPECT_EQ(requests[0].parts[1].bytes, "crash@example.invalid");
  EXPECT_EQ(requests[0].parts[2].bytes, "1");
}

TEST_F(CrashUpload, NoSendsNothingAndKeepsTheZip) {
  CrashAnswering("no");
  EXPECT_FALSE(Zip().empty());
  EXPECT_TRUE(listener_->Requests().empty());
  // Stricter than having no requests: the child may not even connect.
  EXPECT_EQ(listener_->Connections(), 0u);
}

}  // namespace
}  // namespace qlx
