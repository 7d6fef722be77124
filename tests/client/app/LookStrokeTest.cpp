#include "client/app/LookStroke.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::test::look_stroke_test {
namespace {

struct StrokeCase {
  const char* name;
  std::vector<std::string> rows;  // '#' a set cell
  double width;
};

TEST(LookStroke, WidthIsTheMeanOfTheShorterRunThroughEachCell) {
  const std::vector<StrokeCase> cases = {
      {"nothing set", {"....", "...."}, 0.0},
      {"a single cell", {"...", ".#.", "..."}, 1.0},
      {"a stem two wide", {".##.", ".##.", ".##.", ".##.", ".##."}, 2.0},
      {"a bar three wide", {"........", "########", "########", "########", "........"}, 3.0},
      // The shadow one pixel off the stem above shows as a column and a row one wide; the corner's runs are
      // three long: (4 + 2 + 3) / 7.
      {"a shadow one off a stem", {"...#", "...#", "...#", "...#", ".###"}, 9.0 / 7.0},
  };
  for (const StrokeCase& c : cases) {
    const int32_t height = static_cast<int32_t>(c.rows.size());
    const int32_t width = static_cast<int32_t>(c.rows.front().size());
    std::vector<bool> mask;
    for (const std::string& row : c.rows) {
      for (const char cell : row) mask.push_back(cell == '#');
    }
    EXPECT_DOUBLE_EQ(LookStroke::Width(mask, width, height), c.width) << c.name;
  }
}

TEST(LookStroke, AMaskOfAnotherSizeHasNoWidth) {
  EXPECT_EQ(LookStroke::Width(std::vector<bool>(5, true), 2, 2), 0.0);
  EXPECT_EQ(LookStroke::Width(std::vector<bool>(4, true), 0, 4), 0.0);
  EXPECT_EQ(LookStroke::Width({}, -1, 0), 0.0);
}

}  // namespace
}  // namespace qlx::test::look_stroke_test
