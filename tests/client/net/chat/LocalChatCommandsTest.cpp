/*
 * Checks that the clear command is recognised by its whole text, with only letter case ignored.
 */
#include "client/net/chat/LocalChatCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace qlx::test::local_chat_commands_test {
namespace {

TEST(LocalChatCommands, TheClearCommandIsFoundInAnyCaseAndNothingElse) {
  struct Case {
    std::u16string text;
    int32_t index;
  };
  // Index 0 is the command found, -1 none; a blank or an extra character at either end prevents
  // the match.
  const Case cases[] = {
      {u"//$clear", 0},   {u"//$CLEAR", 0}, {u"//$Clear", 0}, {u" //$clear", -1},
      {u"//$clear ", -1}, {u"//clear", -1}, {u"", -1},        {u"//$cleaR\u0130", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindLocalChatCommand(c.text), c.index);
}

}  // namespace
}  // namespace qlx::test::local_chat_commands_test
