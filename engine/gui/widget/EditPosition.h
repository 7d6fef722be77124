#pragma once

#include <compare>
#include <cstdint>

namespace qlx {

// A place in an edit box's text: the column counts the chunks of the line before it.
struct EditPosition {
  int32_t column = 0;
  int32_t line = 0;

  bool operator==(const EditPosition&) const = default;
  // Text order: by line, then by column.
  std::strong_ordering operator<=>(const EditPosition& other) const {
    if (line != other.line) return line <=> other.line;
    return column <=> other.column;
  }
};

}  // namespace qlx
