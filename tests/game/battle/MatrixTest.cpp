/*
 * Checks a row-major grid template on small tables whose contents can be worked out by hand.
 * Access by coordinates, by cell point and through the raw data pointer must all reach the same
 * storage. An outside access neither fails nor reaches that storage: it logs a line and hands out
 * a zero-valued spare element. Cases that look at log lines attach the recording log before the
 * access that writes them.
 */
#include "game/battle/Matrix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

TEST(Matrix, IsInsideTable) {
  Matrix<int> matrix(4, 3);
  struct Case {
    int32_t x, y;
    bool inside;
  };
  // The last row is the lowest int16_t, so the casts below keep its value and both overloads judge
  // the same cell.
  const std::vector<Case> cases = {
      {0, 0, true},    {3, 2, true},  {3, 0, true},  {0, 2, true},  {-1, 0, false}, {0, -1, false},
      {-1, -1, false}, {4, 0, false}, {0, 3, false}, {4, 3, false}, {2, 1, true},   {-32768, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.inside, matrix.IsInside(c.x, c.y)) << c.x << ", " << c.y;
    EXPECT_EQ(c.inside, matrix.IsInsideCell(CellPoint(int16_t(c.x), int16_t(c.y)))) << c.x << ", " << c.y;
  }
}

TEST(Matrix, StartsZeroedAndFills) {
  Matrix<int> matrix(5, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(0, matrix.At(x, y));
  matrix.Fill(7);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(7, matrix.GetData()[i]);
  // Row-major: (x, y) is element x + y × width.
  matrix.At(3, 1) = 42;
  EXPECT_EQ(42, matrix.GetData()[3 + 1 * 5]);
  EXPECT_EQ(42, matrix.AtCell(CellPoint(3, 1)));
}

TEST(Matrix, CopyIsIndependent) {
  auto original = MakeIntrusive<Matrix<int>>(3, 3);
  original->Fill(1);
  original->At(1, 1) = 5;
  Matrix<int> copy(*original);
  // A copy takes the elements but not the reference count: it lives on the stack and no
  // IntrusivePtr holds it.
  EXPECT_EQ(0, copy.RefCount());
  EXPECT_EQ(3, copy.GetWidth());
  EXPECT_EQ(3, copy.GetHeight());
  EXPECT_EQ(5, copy.At(1, 1));
  copy.At(1, 1) = 9;
  copy.At(0, 0) = 8;
  EXPECT_EQ(5, original->At(1, 1));
  EXPECT_EQ(1, original->At(0, 0));
}

TEST(Matrix, OutsideAccessLogsAndTouchesNothing) {
  auto log = AttachRecordingLog();
  Matrix<int> matrix(6, 4);
  matrix.Fill(3);
  EXPECT_EQ(0, matrix.At(5, -1));
  ASSERT_EQ(1u, log->lines.size());
  EXPECT_EQ(2, log->lines[0].level);
  EXPECT_EQ("Matrix: access to element out bounds: 5, -1", log->lines[0].text);

  matrix.At(5, -1) = 99;
  // With width 6, (6, 0) computes to element 6, which is really (0, 1), so each coordinate has to
  // be checked, not just the element number.
  matrix.AtCell(CellPoint(6, 0)) = 99;
  matrix.At(0, 4) = 99;
  // A write through the spare is gone at the next outside read.
  EXPECT_EQ(0, matrix.At(-1, -1));
  for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(3, matrix.GetData()[i]) << i;
  // Two reads and three writes outside the table, one line each.
  EXPECT_EQ(5u, log->lines.size());
  EXPECT_TRUE(log->HasLine("Matrix: access to element out bounds: 6, 0"));

  const Matrix<int>& view = matrix;
  EXPECT_EQ(0, view.At(100, 100));
}

TEST(Matrix, NegativeSizeGivesAnEmptyMatrix) {
  auto log = AttachRecordingLog();
  Matrix<int> matrix(-5, 50);
  EXPECT_EQ(0, matrix.GetWidth());
  EXPECT_EQ(0, matrix.GetHeight());
  EXPECT_TRUE(log->HasLine("Matrix: invalid size: -5, 50"));
  EXPECT_FALSE(matrix.IsInside(0, 0));
  matrix.Fill(1);
  EXPECT_EQ(0, matrix.At(0, 0));
  Matrix<int> empty(0, 10);
  EXPECT_FALSE(empty.IsInside(0, 0));
}

TEST(Matrix, HoldsOtherTypes) {
  struct Cell : Counted {
    int32_t value = 0;
  };
  Matrix<IntrusivePtr<Cell>> cells(2, 2);
  EXPECT_FALSE(cells.At(1, 1));
  auto shared = MakeIntrusive<Cell>();
  cells.Fill(shared);
  // Four cells plus the local pointer make 5; the copy adds four more, and its destructor gives
  // them back.
  EXPECT_EQ(5, shared->RefCount());
  {
    Matrix<IntrusivePtr<Cell>> copy(cells);
    EXPECT_EQ(9, shared->RefCount());
  }
  EXPECT_EQ(5, shared->RefCount());
  auto log = AttachRecordingLog();
  EXPECT_FALSE(cells.At(2, 0));

  Matrix<float> heights(2, 1);
  heights.At(1, 0) = 1.5f;
  EXPECT_EQ(0.0f, heights.At(0, 0));
  EXPECT_EQ(1.5f, heights.At(1, 0));
}

}  // namespace
}  // namespace qlx
