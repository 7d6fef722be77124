#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// Builds one compact JSON text in the order the calls come: keys stay in the order written, commas are
// placed by the writer. Wide strings go out as UTF-8; a lone surrogate becomes U+FFFD.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The key of the next value inside an object.
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::u16string_view text);
  // UTF-8 bytes; an invalid sequence is written as U+FFFD.
  JsonWriter& Utf8(std::string_view text);
  JsonWriter& Int(int64_t value);
  JsonWriter& Number(double value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& Text() const { return text_; }

  // The text as a JSON string literal, quotes included.
  static std::string Quote(std::u16string_view text);

 private:
  // A comma before every value but the first of its container, none after a key.
  void BeforeValue();

  std::string text_;
  // Per open container: whether it holds a value yet.
  std::vector<bool> filled_;
  bool afterKey_ = false;
};

}  // namespace qlx
