/*
 * Pins the order of the channel keys and the lookup that turns a key into its index there, or into
 * 9 when nothing matches.
 */
#include "client/net/chat/ChatChannelKeys.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace qlx;

TEST(ChatChannelKeys, TableOrder) {
  EXPECT_EQ(ChatChannelKeys,
            (std::array<std::string_view, 8>{"$bc", "$bt", "", "$t", "$m", "$c", "$sc", "$sd"}));
}

TEST(ChatChannelKeys, KindOfKey) {
  // Case is ignored, but "$bc " with its trailing space is 9.
  const struct {
    std::string_view key;
    int32_t kind;
  } cases[] = {
      {"$bc", 0}, {"$BC", 0}, {"$bt", 1}, {"", 2},   {"$t", 3},    {"$T", 3},   {"$m", 4},
      {"$c", 5},  {"$sc", 6}, {"$sd", 7}, {"$x", 9}, {"nick1", 9}, {"$bc ", 9}, {"$", 9},
  };
  for (const auto& row : cases) EXPECT_EQ(GetChannelKind(row.key), row.kind) << row.key;
}

}  // namespace
