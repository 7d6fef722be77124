/*
 * Checks the login rules as plain functions, with no screen, manager or network behind them. Most
 * tests walk a table of cases and print the case on failure, so a broken rule points at its row.
 * Rules that depend on an account get a fresh LoginData per case, filled through FillAccount, so
 * no case inherits state from the one before. No localizer is set here, so expected texts appear
 * as their keys behind "$hierarchy.".
 */
#include "client/lobby/LoginRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/net/AccountNick.h"
#include "client/net/LoginData.h"
#include "tests/client/lobby/AccountFixtures.h"

namespace qlx::test::login_rules_test {
namespace {

TEST(LoginRules, InputLengthsEnableTheirButtons) {
  struct Case {
    int32_t login;
    int32_t password;
    bool loginButton;
    bool mergeButton;
  };
  // Both buttons need a login of 4 to 50 characters. The password then decides: 6 characters
  // enable login, 20 are needed for merging, so 4/19 gives login alone and 4/20 gives both. The
  // 3/60 and 51/60 rows show that a long password does not make up for a bad login length.
  const Case cases[] = {
      {3, 60, false, false},  {4, 6, true, false},  {50, 6, true, false}, {51, 60, false, false},
      {4, 5, false, false},   {4, 19, true, false}, {4, 20, true, true},  {50, 20, true, true},
      {51, 20, false, false}, {0, 0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLoginInputComplete(c.login, c.password), c.loginButton) << c.login << "/" << c.password;
    EXPECT_EQ(IsMergeInputComplete(c.login, c.password), c.mergeButton) << c.login << "/" << c.password;
  }
  // Both ends count as valid: 4 and 14 pass, 3 and 15 fail.
  const std::pair<int32_t, bool> nicks[] = {{3, false}, {4, true}, {14, true}, {15, false}};
  for (const auto& [length, enabled] : nicks) EXPECT_EQ(IsNewNickInputComplete(length), enabled) << length;
}

TEST(LoginRules, NickPageButtonsAndHints) {
  struct Case {
    const char* what;
    std::string login;
    bool accountFlag;
    std::vector<TestNick> nicks;
    int32_t selected;
    NickPageButtons expected;
  };
  const std::u16string err1 = u"$hierarchy.Autorization.createnickerr1";
  const std::u16string err2 = u"$hierarchy.Autorization.createnickerr2";
  const std::u16string err3 = u"$hierarchy.Autorization.createnickerr3";
  const std::u16string deleteErr = u"$hierarchy.Autorization.deleteerr";
  // An account counts as full at three ordinary nicks (err1), but nicks whose second number is 2
  // or 4 are left out, so the second row has one counted nick and may create. A missing account
  // flag gives err3, and a nick whose third number is 0 gives err2. That same 0 on the selected
  // nick is what enables deleting.
  const Case cases[] = {
      {"three ordinary nicks",
       "a@b.c",
       true,
       {{"One1", 0, 4}, {"Two2", 1, 4}, {"Three3", 0, 4}},
       0,
       {true, false, err1, false, deleteErr, true}},
      {"flagged nicks do not count",
       "a@b.c",
       true,
       {{"One1", 0, 4}, {"Two2", 2, 4}, {"Three3", 4, 4}},
       1,
       {true, true, u"", false, deleteErr, true}},
      {"nicks without the account flag",
       "a@b.c",
       false,
       {{"One1", 0, 4}},
       0,
       {true, false, err3, false, deleteErr, true}},
      {"a fresh nick waits",
       "a@b.c",
       true,
       {{"One1", 0, 4}, {"Fresh1", 0, 0}},
       1,
       {true, false, err2, true, u"", true}},
      {"no nick yet, login without @", "player", false, {}, -1, {false, true, u"", false, u"", false}},
      {"no selection", "a@b.c", true, {{"One1", 0, 4}}, -1, {true, true, u"", false, u"", false}},
  };
  for (const Case& c : cases) {
    LoginData data;
    data.login = c.login;
    data.accountFlag = c.accountFlag;
    FillAccount(data, c.nicks);
    // The rows with index -1 stand for no selection: delete and ok are both off there, and the
    // delete hint stays empty because there is no nick to explain.
    const IntrusivePtr<AccountNick> selected = data.nicks->GetAt(c.selected);
    const NickPageButtons got = NickPageButtonsFor(data, selected.get());
    EXPECT_EQ(got.createVisible, c.expected.createVisible) << c.what;
    EXPECT_EQ(got.createEnabled, c.expected.createEnabled) << c.what;
    EXPECT_EQ(got.createHint, c.expected.createHint) << c.what;
    EXPECT_EQ(got.deleteEnabled, c.expected.deleteEnabled) << c.what;
    EXPECT_EQ(got.deleteHint, c.expected.deleteHint) << c.what;
    EXPECT_EQ(got.okEnabled, c.expected.okEnabled) << c.what;
  }
}

TEST(LoginRules, ASingleNickOrServerIsTakenWithoutAClick) {
  struct Case {
    std::string login;
    bool accountFlag;
    int32_t nicks;
    bool skips;
  };
  // One nick is not enough to skip the page: a login with "@" together with the account flag keeps
  // it open, since such an account can still create nicks there. Two nicks need a choice, and with
  // none there is nothing to take.
  const Case cases[] = {
      {"player", true, 1, true},   {"a@b.c", false, 1, true},   {"a@b.c", true, 1, false},
      {"player", false, 2, false}, {"player", false, 0, false},
  };
  for (const Case& c : cases) {
    LoginData data;
    data.login = c.login;
    data.accountFlag = c.accountFlag;
    std::vector<TestNick> nicks;
    for (int32_t i = 0; i < c.nicks; ++i) nicks.push_back({"Nick" + std::to_string(i), 1, 3});
    FillAccount(data, nicks);
    EXPECT_EQ(SkipsNickPage(data), c.skips) << c.login << " " << c.accountFlag << " " << c.nicks;
  }
  // Servers have no such exception, so the count alone decides and exactly one skips the page.
  for (const auto& [servers, skips] :
       std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}, {2, false}}) {
    LoginData data;
    std::vector<TestServer> list;
    for (int32_t i = 0; i < servers; ++i) list.push_back({"Server", static_cast<uint8_t>(i)});
    FillAccount(data, {}, list);
    EXPECT_EQ(SkipsServerPage(data), skips) << servers;
  }
}

TEST(LoginRules, RowTextsLoseOutsideMarkup) {
  struct Case {
    TestNick nick;
    std::u16string text;
  };
  // An odd second number selects the male icon and 3 also turns the row yellow, while a third
  // number of 0 greys it. Markup inside the nick itself is stripped, so a player cannot colour the
  // row or insert a link.
  const Case cases[] = {
      {{"Alpha1", 1, 5}, u"#{g-male} Alpha1"},
      {{"Bravo2", 0, 0}, u"#{!0xFFAAAAAA}#{g-female} Bravo2"},
      {{"Gold3", 3, 2}, u"#{!0xFFFFFF00}#{g-male} Gold3"},
      {{"#{:nick:x}Evil#{!0xFF00FF00}", 0, 1}, u"#{g-female} Evil"},
  };
  for (const Case& c : cases) {
    LoginData data;
    FillAccount(data, {c.nick});
    EXPECT_EQ(NickRowText(*data.nicks->GetAt(0)), c.text) << c.nick.nick;
  }
  EXPECT_EQ(ServerRowText("Main #{!0xFF00FF00}server"), u"Main server");
}

TEST(LoginRules, MessageCaptionPutsEachLineInRedUnderTheWarningIcon) {
  // The header ends in one line break and each message line adds its own break and colour in
  // front. That is why two lines follow a blank line, while an empty list leaves the header with
  // its single break.
  EXPECT_EQ(LoginMessageCaption({u"No answer", u"try later"}),
            u"#[*0]#{warning}\n\n#{!0xFFFF0000}No answer\n#{!0xFFFF0000}try later");
  EXPECT_EQ(LoginMessageCaption({}), u"#[*0]#{warning}\n");
}

TEST(LoginRules, WaitingPagesTimeOutAfterTenSeconds) {
  struct Case {
    const char* what;
    int32_t state;
    uint8_t status;
    int32_t clientState;
    int64_t elapsed;
    std::optional<LoginTimeout> expected;
  };
  const LoginTimeout noReply{u"$hierarchy.loader_rid_26", 0};
  const LoginTimeout nickNoReply{u"$hierarchy.loader_rid_26", 3};
  const LoginTimeout notEntered{u"$hierarchy.msg.loginerr_response", 4};
  // The limit is exclusive: 10000 ms still waits, 10001 gives up. A received status ends the wait
  // for a login but not for a nick request, and entering ends with client state 1. The number in
  // the expected result is the page the message returns to: 0, 3 or 4.
  const Case cases[] = {
      {"login, at the limit", 1, 255, 0, 10000, std::nullopt},
      {"login, past it", 1, 255, 0, 10001, noReply},
      {"login answered", 1, 0, 0, 60000, std::nullopt},
      {"nick request before a status", 2, 255, 0, 10001, nickNoReply},
      {"nick request after a login", 2, 0, 0, 10001, nickNoReply},
      {"nick request in time", 2, 0, 0, 9999, std::nullopt},
      {"entering, not entered", 3, 0, 0, 10001, notEntered},
      {"entering, entered", 3, 0, 1, 10001, std::nullopt},
      {"idle", 0, 255, 0, 99999, std::nullopt},
      {"message shown", 4, 255, 0, 99999, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoginTimeoutFor(c.state, c.status, c.clientState, c.elapsed), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qlx::test::login_rules_test
