#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/Matrix.h"
#include "game/battle/RouteManager.h"

namespace qlx::test {

// A route finder input drawn as text: '.' free (0), '#' blocked; all rows of equal length.
inline IntrusivePtr<Matrix<int>> GridOf(std::initializer_list<std::string> rows) {
  const std::vector<std::string> lines(rows);
  const int32_t height = static_cast<int32_t>(lines.size());
  const int32_t width = height == 0 ? 0 : static_cast<int32_t>(lines[0].size());
  auto grid = MakeIntrusive<Matrix<int>>(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) grid->At(x, y) = lines[y][x] == '#' ? RouteManager::kBlocked : 0;
  }
  return grid;
}

// The rows of a matrix, for comparison with a table written out by hand.
inline std::vector<std::vector<int>> RowsOf(const Matrix<int>& matrix) {
  std::vector<std::vector<int>> rows(static_cast<size_t>(matrix.GetHeight()));
  for (int32_t y = 0; y < matrix.GetHeight(); ++y) {
    for (int32_t x = 0; x < matrix.GetWidth(); ++x) rows[y].push_back(matrix.At(x, y));
  }
  return rows;
}

}  // namespace qlx::test
