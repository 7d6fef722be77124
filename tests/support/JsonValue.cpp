/*
 * Parses JSON by recursive descent over a view of the text and builds a tree of values that tests
 * read by key or index. One position moves forward through the text, and each parse step leaves it
 * just after what it consumed. Any failure returns false up the whole chain, and the half-built
 * tree is dropped. Lookups do not fail: a missing key or index gives a shared null value.
 */
#include "tests/support/JsonValue.h"

#include <charconv>
#include <string>

#include "engine/core/text/TextConversion.h"

namespace qlx::test {

// Holds only a view, so the text must outlive the parser. JsonValue names it a friend, which lets
// it fill the private fields directly.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> ParseAll() {
    JsonValue value;
    if (!ParseValue(value, 0)) return std::nullopt;
    SkipBlanks();
    // Anything left after the value makes the whole text invalid, so "1 2" is refused.
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // Bounds the recursion, so deeply nested input fails cleanly instead of exhausting the stack.
  static constexpr int kMaxDepth = 200;

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  // Moves the position only on a match, so the next word can be tried from the same place.
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // The first character picks the form. Whatever is not a container, string or known word falls
  // through to ParseNumber, which refuses it if it is no number.
  bool ParseValue(JsonValue& value, int depth) {
    if (depth > kMaxDepth) return false;
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return ParseObject(value, depth);
    if (c == '[') return ParseArray(value, depth);
    if (c == '"') {
      value.kind_ = JsonValue::Kind::String;
      return ParseString(value.string_);
    }
    if (Literal("null")) {
      value.kind_ = JsonValue::Kind::Null;
      return true;
    }
    if (Literal("true") || Literal("false")) {
      value.kind_ = JsonValue::Kind::Bool;
      value.boolean_ = text_[at_ - 2] == 'u';  // "true" ends in "ue", "false" in "se"
      return true;
    }
    return ParseNumber(value);
  }

  // Collects the longest run of number characters, then requires from_chars to use all of it. In
  // "1-2" the run has three characters but the conversion stops after the first, so it is refused;
  // so is a value too large for a double.
  bool ParseNumber(JsonValue& value) {
    size_t end = at_;
    while (end < text_.size() &&
           std::string_view("+-0123456789.eE").find(text_[end]) != std::string_view::npos)
      ++end;
    if (end == at_) return false;
    const auto result = std::from_chars(text_.data() + at_, text_.data() + end, value.number_);
    if (result.ec != std::errc() || result.ptr != text_.data() + end) return false;
    value.kind_ = JsonValue::Kind::Number;
    at_ = end;
    return true;
  }

  bool Hex4(uint32_t& code) {
    // The length is tested once for all four digits, so the loop can read without further checks.
    if (at_ + 4 > text_.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      // Each digit shifts the earlier ones up by four bits: "00e9" goes 0, 0, 0xE, 0xE9.
      code <<= 4;
      if (h >= '0' && h <= '9') {
        code |= static_cast<uint32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        code |= static_cast<uint32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        code |= static_cast<uint32_t>(h - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // Expects the position on the opening quote and appends to out, so callers pass an empty string.
  bool ParseString(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Raw control characters, line breaks included, must be written as escapes in JSON.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          uint32_t code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            uint32_t low = 0;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits above 0x10000. For D83D DE00: 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xD800 && code <= 0xDFFF) {
            return false;  // a lone surrogate is no text
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  bool ParseArray(JsonValue& value, int depth) {
    ++at_;
    value.kind_ = JsonValue::Kind::Array;
    SkipBlanks();
    // The empty array is settled here because the loop demands a value each time round. That is
    // also why "[1,]" fails: after the comma, "]" starts no value.
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      JsonValue item;
      if (!ParseValue(item, depth + 1)) return false;
      value.items_.push_back(std::move(item));
      SkipBlanks();
      if (at_ >= text_.size()) return false;
      if (text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (text_[at_] != ']') return false;
      ++at_;
      return true;
    }
  }

  bool ParseObject(JsonValue& value, int depth) {
    ++at_;
    value.kind_ = JsonValue::Kind::Object;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      // A key is required after every comma, so a trailing comma before "}" is refused.
      if (at_ >= text_.size() || text_[at_] != '"') return false;
      std::string key;
      if (!ParseString(key)) return false;
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != ':') return false;
      ++at_;
      JsonValue member;
      if (!ParseValue(member, depth + 1)) return false;
      // Repeated keys are all kept: Keys lists each one, while the lookup by name finds the first.
      value.members_.emplace_back(std::move(key), std::move(member));
      SkipBlanks();
      if (at_ >= text_.size()) return false;
      if (text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (text_[at_] != '}') return false;
      ++at_;
      return true;
    }
  }

  std::string_view text_;
  size_t at_ = 0;
};

std::optional<JsonValue> JsonValue::Parse(std::string_view text) { return JsonParser(text).ParseAll(); }

std::vector<std::string> JsonValue::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : members_) keys.push_back(key);
  return keys;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  // Returned by reference, so it must outlive the call. Being null, it has no members itself, and
  // a chain such as value["a"]["b"] is fine even when "a" is missing.
  static const JsonValue kNull;
  for (const auto& [name, value] : members_) {
    if (name == key) return value;
  }
  return kNull;
}

const JsonValue& JsonValue::operator[](size_t index) const {
  static const JsonValue kNull;
  return index < items_.size() ? items_[index] : kNull;
}

}  // namespace qlx::test
