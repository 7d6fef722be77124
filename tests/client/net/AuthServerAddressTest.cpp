/*
 * Checks how the authorization server address is read from two lines of text, host then port, and
 * how that text is fetched over HTTP. The fetch tests run a local web listener, and a recording
 * log shows which lines were written. A failure gives an empty result plus one fixed log line.
 */
#include "client/net/AuthServerAddress.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingLogTarget.h"
#include "tools/testpeer/WebListener.h"

namespace {

using namespace qlx;

constexpr char kFailure[] = "Unable to detect authorization server address";

// Spaces, tabs and either line ending around a value are dropped. The rows also hold the accepted
// limits: ports 1 and 65535, and a host of 253 characters.
TEST(AuthServerAddress, ReadsHostAndPortLines) {
  const struct {
    std::string text;
    AuthServerAddress address;
  } cases[] = {
      {"127.0.0.1\r\n12101\r\n", {"127.0.0.1", 12101}},
      {"auth-1.example.invalid\n1\n", {"auth-1.example.invalid", 1}},
      {"  h \t\n 65535 \r", {"h", 65535}},
      {std::string(253, 'a') + "\n80", {std::string(253, 'a'), 80}},
  };
  for (const auto& row : cases) {
    auto log = AttachRecordingLog();
    EXPECT_EQ(ReadAuthServerAddress(row.text), std::optional<AuthServerAddress>(row.address)) << row.text;
    EXPECT_FALSE(log->HasLine(kFailure));
  }
}

// Covers a missing host or port, characters not allowed in a host, and values just past the
// limits: ports 0 and 65536, and a host of 254 characters.
TEST(AuthServerAddress, AnythingElseFailsWithTheLine) {
  const std::string cases[] = {
      "127.0.0.1", "127.0.0.1\r\n", "a b\n1", "x;rm -rf /\n1", "h\n0",
      "h\n65536",  "h\n12x",        "h\n-1",  "h\n",           std::string(254, 'a') + "\n80",
      "",          "\n12101",
  };
  for (const std::string& text : cases) {
    // A fresh log per row, so the comparison below proves that this text alone wrote the line
    // exactly once.
    auto log = AttachRecordingLog();
    EXPECT_FALSE(ReadAuthServerAddress(text)) << text;
    EXPECT_EQ(log->Texts(), (std::vector<std::string>{kFailure})) << text;
  }
}

TEST(AuthServerAddress, FetchesTheFileFromTheWebServer) {
  testpeer::WebListener web;
  ASSERT_NE(web.Port(), 0);
  web.SetBody("/platform/authserverip.conf", "127.0.0.1\r\n12101\r\n");
  // The port is asked of the listener, so the address has to be put together at run time.
  const std::string base = "http://127.0.0.1:" + std::to_string(web.Port());
  auto log = AttachRecordingLog();
  EXPECT_EQ(FetchAuthServerAddress(base + "/platform/authserverip.conf"),
            std::optional<AuthServerAddress>(AuthServerAddress{"127.0.0.1", 12101}));
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Detecting authorization server address..."}));

  web.SetStatus("/missing", 404);
  log->lines.clear();
  EXPECT_FALSE(FetchAuthServerAddress(base + "/missing"));
  EXPECT_EQ(log->Texts(), (std::vector<std::string>{"Detecting authorization server address...", kFailure}));
  // One request per fetch: the 404 was not tried again.
  EXPECT_EQ(web.Requests().size(), 2u);
}

TEST(AuthServerAddress, PlainHttpToAnotherHostIsRefusedBeforeAnyRequest) {
  testpeer::WebListener web;
  auto log = AttachRecordingLog();
  EXPECT_FALSE(FetchAuthServerAddress("http://auth.example.invalid:" + std::to_string(web.Port()) +
                                      "/platform/authserverip.conf"));
  EXPECT_TRUE(log->HasLine(kFailure));
  EXPECT_EQ(web.Connections(), 0u);
}

}  // namespace
