/*
 * Checks the text AuthErrorText gives for a status byte, first with no language loaded and then
 * with a small one. Several statuses share a text, status 0 gives an empty one, and a status
 * without a text of its own is printed as a number.
 */
#include "client/net/AuthErrorText.h"

#include <gtest/gtest.h>

#include "tests/support/TokenLocalizer.h"

namespace {

using namespace qlx;

TEST(AuthErrorText, KnownStatusesAreLocalisedOthersAreUnknownSignedBytes) {
  // Without a language the keys come back as they are.
  const struct {
    // Unknown statuses print as signed bytes: 200 becomes 200 - 256 = -56, while 127 stays as it
    // is.
    uint8_t status;
    std::u16string text;
  } cases[] = {
      {0, u""},
      {1, u"$hierarchy.msg.loginerr_nickused"},
      {2, u"$hierarchy.msg.loginerr_nickbad"},
      {3, u"$hierarchy.msg.loginerr_nickbad"},
      {4, u"$hierarchy.msg.loginerr_nickbad"},
      {18, u"$hierarchy.msg.loginerr_nickbad"},
      {6, u"$hierarchy.loader_rid_27"},
      {11, u"$hierarchy.loader_rid_27"},
      {10, u"$hierarchy.loader_rid_28"},
      {12, u"$hierarchy.loader_rid_29"},
      {13, u"$hierarchy.loader_rid_30"},
      {16, u"$hierarchy.msg.loginerr_nicklimit"},
      {17, u"$hierarchy.msg.loginerr_version"},
      {19, u"$hierarchy.msg.loginerr_nicknotempty"},
      {21, u"$hierarchy.Autorization.createnickerr4"},
      {5, u"Unknown error: 5"},
      {20, u"Unknown error: 20"},
      {127, u"Unknown error: 127"},
      {128, u"Unknown error: -128"},
      {200, u"Unknown error: -56"},
      {255, u"Unknown error: -1"},
  };
  for (const auto& row : cases) EXPECT_EQ(AuthErrorText(row.status), row.text) << int(row.status);
}

TEST(AuthErrorText, GoesThroughTheLanguage) {
  // The table's key lacks the "$hierarchy." prefix that shows up when no language is loaded.
  test::ScopedTokenLocalizer language(
      std::map<std::u16string, std::u16string>{{u"msg.loginerr_version", u"Please update the game"}});
  EXPECT_EQ(AuthErrorText(17), u"Please update the game");
  // The unknown-status text stays the same with a language loaded.
  EXPECT_EQ(AuthErrorText(5), u"Unknown error: 5");
}

}  // namespace
