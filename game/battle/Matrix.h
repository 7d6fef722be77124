#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/core/base/Counted.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

namespace detail {
// "Matrix: access to element out bounds: x, y".
void LogMatrixOutOfBounds(int32_t x, int32_t y);
// A negative size: logged, the matrix becomes 0 × 0.
void LogMatrixInvalidSize(int32_t width, int32_t height);
}  // namespace detail

// One value per map cell, row-major: element (x, y) is data[x + y × width]. Access outside the matrix
// logs and answers a spare element that is reset to T{} first, so reads give T{} and writes are lost.
template <typename T>
class Matrix : public Counted {
 public:
  // The elements are value-initialised; a negative size gives 0 × 0.
  Matrix(int32_t width, int32_t height) {
    if (width < 0 || height < 0) {
      detail::LogMatrixInvalidSize(width, height);
      width = height = 0;
    }
    width_ = width;
    height_ = height;
    data_ = std::make_unique<T[]>(Count());
  }

  Matrix(const Matrix& other) : Counted(other), width_(other.width_), height_(other.height_) {
    data_ = std::make_unique<T[]>(Count());
    std::copy(other.data_.get(), other.data_.get() + Count(), data_.get());
  }
  Matrix& operator=(const Matrix&) = delete;
  ~Matrix() override = default;

  void Fill(const T& value) { std::fill(data_.get(), data_.get() + Count(), value); }

  bool IsInside(int32_t x, int32_t y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  bool IsInsideCell(const CellPoint& cell) const { return IsInside(cell.x, cell.y); }

  T& At(int32_t x, int32_t y) {
    if (!IsInside(x, y)) return Spare(x, y);
    return data_[size_t(x) + size_t(y) * size_t(width_)];
  }
  const T& At(int32_t x, int32_t y) const {
    if (!IsInside(x, y)) return Spare(x, y);
    return data_[size_t(x) + size_t(y) * size_t(width_)];
  }
  T& AtCell(const CellPoint& cell) { return At(cell.x, cell.y); }
  const T& AtCell(const CellPoint& cell) const { return At(cell.x, cell.y); }

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  // width × height elements, row-major.
  T* GetData() { return data_.get(); }
  const T* GetData() const { return data_.get(); }

 private:
  size_t Count() const { return size_t(int64_t(width_) * int64_t(height_)); }

  T& Spare(int32_t x, int32_t y) const {
    detail::LogMatrixOutOfBounds(x, y);
    spare_ = T{};
    return spare_;
  }

  std::unique_ptr<T[]> data_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  mutable T spare_{};
};

}  // namespace qlx
