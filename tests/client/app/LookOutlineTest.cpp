/*
 * Turns small pictures drawn as rows of characters into a shape mask and a rim mask, and checks
 * that LookOutline::Surrounds accepts a rim only when it shows past the shape on all four sides.
 */
#include "client/app/LookOutline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::test::look_outline_test {
namespace {

struct OutlineCase {
  const char* name;
  std::vector<std::string> rows;  // '#' the shape, 'o' the rim
  bool surrounds;
};

TEST(LookOutline, ARimPastTheShapeOnAllFourSidesSurroundsIt) {
  const std::vector<OutlineCase> cases = {
      {"an outline", {"ooooo", "o##oo", "o##oo", "ooooo"}, true},
      {"a shadow one pixel to the lower right", {".....", ".##..", ".##o.", "..oo."}, false},
      {"a shadow one pixel to the lower left", {".....", ".##..", "o##..", "oo..."}, false},
      {"a rim on three sides", {"ooooo", "o##oo", "o##oo", "....."}, false},
      {"no rim", {".....", ".##..", "....."}, false},
      {"no shape", {"ooo", "o.o", "ooo"}, false},
  };
  for (const OutlineCase& c : cases) {
    const int32_t height = static_cast<int32_t>(c.rows.size());
    // The first row sets the width, so the rows of a case must be equally long for the masks to
    // hold width × height cells.
    const int32_t width = static_cast<int32_t>(c.rows.front().size());
    std::vector<bool> shape;
    std::vector<bool> rim;
    for (const std::string& row : c.rows) {
      for (const char cell : row) {
        // Cells go in row by row: in a picture five wide, column 1 of row 1 is entry 1 × 5 + 1 =
        // 6.
        shape.push_back(cell == '#');
        rim.push_back(cell == 'o');
      }
    }
    EXPECT_EQ(LookOutline::Surrounds(shape, rim, width, height), c.surrounds) << c.name;
  }
  EXPECT_FALSE(LookOutline::Surrounds({true}, {true, false}, 1, 1)) << "masks of the wrong size";
}

}  // namespace
}  // namespace qlx::test::look_outline_test
