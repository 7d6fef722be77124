/*
 * Runs HttpGet against a web listener on loopback and checks its results together: the returned
 * bool, the buffer, and the size, which is a limit going in and the number of bytes kept coming
 * out. Each test gets its own listener and recording log, so it can also tell a refused status,
 * which leaves no "Cannot access URL" line, from a failed transfer, which does.
 */
#include "client/net/HttpGet.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/ClosedLoopbackPort.h"
#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/WebListener.h"

namespace {

using namespace qlx;

class HttpGetTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(web_.Port(), 0);
    log_ = AttachRecordingLog();
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(web_.Port()) + path;
  }

  testpeer::WebListener web_;
  std::shared_ptr<RecordingLogTarget> log_;
};

TEST_F(HttpGetTest, AnswersByFinalStatus) {
  web_.SetBody("/ok", "hello");
  web_.SetStatus("/found", 302);
  web_.SetStatus("/gone", 404);
  const struct {
    const char* path;
    bool ok;
    const char* bytes;
  } cases[] = {{"/ok", true, "hello"}, {"/found", true, ""}, {"/gone", false, ""}};
  for (const auto& row : cases) {
    // The stale text shows that the buffer is replaced even on failure: /gone returns false and
    // still leaves it empty.
    std::string buffer = "stale";
    int32_t size = 100;
    EXPECT_EQ(HttpGet(Url(row.path), 2000, buffer, size), row.ok) << row.path;
    EXPECT_EQ(buffer, row.bytes) << row.path;
    // After the 404 the value of size is left open, so callers should not count on it.
    if (row.ok) {
      EXPECT_EQ(size, static_cast<int32_t>(buffer.size()));
    }
  }
  EXPECT_FALSE(log_->HasLineWith("Cannot access URL"));
}

TEST_F(HttpGetTest, KeepsAtMostTheGivenSize) {
  web_.SetBody("/long", std::string(1000, 'x'));
  const struct {
    int32_t limit;
    // The body has 1000 bytes, so the kept count is the smaller of limit and 1000. A limit of 0
    // keeps nothing and still counts as success.
    int32_t kept;
  } cases[] = {{100, 100}, {1000, 1000}, {2000, 1000}, {0, 0}};
  for (const auto& row : cases) {
    std::string buffer;
    int32_t size = row.limit;
    EXPECT_TRUE(HttpGet(Url("/long"), 2000, buffer, size)) << row.limit;
    EXPECT_EQ(size, row.kept);
    EXPECT_EQ(buffer, std::string(static_cast<size_t>(row.kept), 'x'));
  }
}

TEST_F(HttpGetTest, ASilentServerRunsIntoTheTimeout) {
  web_.SetSilent(true);
  std::string buffer;
  int32_t size = 100;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(HttpGet(Url("/x"), 300, buffer, size));
  // The bound is far above the 300 ms timeout to leave room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
  EXPECT_TRUE(log_->HasLine("Cannot access URL: " + Url("/x")));
}

TEST_F(HttpGetTest, AnUnreachableHostIsLogged) {
  const test::ClosedLoopbackPort closed;
  const std::string url = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/x";
  std::string buffer;
  int32_t size = 100;
  EXPECT_FALSE(HttpGet(url, 1000, buffer, size));
  // Compares the whole log, so an extra line would fail too.
  EXPECT_EQ(log_->Texts(), (std::vector<std::string>{"Cannot access URL: " + url}));
}

}  // namespace
