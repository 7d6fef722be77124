/*
 * Checks that a lookup by id in a header list gives the earliest pushed header when ids repeat,
 * copes with negative ids and ids beyond 32 bits, and gives a null pointer for an unknown id or an
 * empty list.
 */
#include "game/model/GameParamsHeaderList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qlx {
namespace {

TEST(GameParamsHeaderList, FindsTheFirstHeaderOfAnId) {
  GameParamsHeaderList list;
  for (const auto& [id, title] : std::vector<std::pair<int64_t, std::string>>{
           {5, "first"}, {-7, "minus"}, {5, "second"}, {8000000000, "big"}}) {
    auto header = MakeIntrusive<GameParamsHeader>();
    header->id = id;
    header->title = title;
    list.headers.push_back(header);
  }
  ASSERT_TRUE(list.Find(5));
  EXPECT_EQ(list.Find(5)->title, "first");
  EXPECT_EQ(list.Find(-7)->title, "minus");
  EXPECT_EQ(list.Find(8000000000)->title, "big");
  EXPECT_FALSE(list.Find(6));
  EXPECT_FALSE(GameParamsHeaderList().Find(0));
}

}  // namespace
}  // namespace qlx
