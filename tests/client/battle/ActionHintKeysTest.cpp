/*
 * Checks the lookup from an action index to its hint key: 1 to 5 each give a key, while 0, 6 and
 * the values tried beyond, out to both int32 limits, give an empty text.
 */
#include "client/battle/ActionHintKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/text/TextConversion.h"

namespace qlx::test {
namespace {

TEST(ActionHintKeys, TheSevenKeysAndNothingOutside) {
  const struct {
    int32_t index;
    const char* key;
  } cases[] = {
      {0, ""},
      {1, "$hierarchy.hint.action_door_open"},
      {2, "$hierarchy.hint.action_door_closed"},
      {3, "$hierarchy.hint.action_items_taken"},
      {4, "$hierarchy.hint.action_item_exchange"},
      {5, "$hierarchy.hint.action_inv_interract"},
      {6, ""},
      {7, ""},
      {-1, ""},
      {-128, ""},
      {127, ""},
      {INT32_MIN, ""},
      {INT32_MAX, ""},
  };
  // The index is printed on failure to tell the rows apart.
  for (const auto& c : cases) EXPECT_EQ(WideToUtf8(std::u16string(ActionHintKey(c.index))), c.key) << c.index;
}

}  // namespace
}  // namespace qlx::test
