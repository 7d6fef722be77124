#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlx::test {

// A parsed JSON value for the tests: objects keep their keys in the order written. Strings stay UTF-8.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // None for text that is not exactly one JSON value (surrounding blanks allowed).
  static std::optional<JsonValue> Parse(std::string_view text);

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool AsBool() const { return boolean_; }
  double AsNumber() const { return number_; }
  int64_t AsInt() const { return static_cast<int64_t>(number_); }
  const std::string& AsString() const { return string_; }
  const std::vector<JsonValue>& Items() const { return items_; }
  const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members_; }
  // The keys of an object, in order.
  std::vector<std::string> Keys() const;
  // The member of that name; a null value when there is none.
  const JsonValue& operator[](std::string_view key) const;
  // The item at that index; a null value outside the array.
  const JsonValue& operator[](size_t index) const;
  size_t Size() const { return kind_ == Kind::Array ? items_.size() : members_.size(); }

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  double number_ = 0.0;
  std::string string_;
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace qlx::test
