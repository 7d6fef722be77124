/*
 * Appends JSON to one growing string as the calls come, with no tree in between. Keys and values
 * pass through BeforeValue first, which decides on the comma from a stack with one flag per open
 * container. Keys and text then go through Quote, UTF-8 input being widened before it. Nesting is
 * the caller's duty: a begin needs its matching end, and a key its value.
 */
#include "engine/gui/debug/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

void AppendEscaped(std::string& out, uint32_t code) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (code) {
    case u'"':
      out += "\\\"";
      return;
    case u'\\':
      out += "\\\\";
      return;
    case u'\n':
      out += "\\n";
      return;
    case u'\r':
      out += "\\r";
      return;
    case u'\t':
      out += "\\t";
      return;
    case u'\b':
      out += "\\b";
      return;
    case u'\f':
      out += "\\f";
      return;
    default:
      break;
  }
  if (code < 0x20 || code == 0x7F) {
    out += "\\u00";
    out += kHex[(code >> 4) & 0xF];
    out += kHex[code & 0xF];
    return;
  }
  AppendUtf8(out, code);
}

constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

std::string JsonWriter::Quote(std::u16string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        AppendEscaped(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
        ++i;
      } else {
        AppendEscaped(out, kReplacement);
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendEscaped(out, kReplacement);
    } else {
      AppendEscaped(out, unit);
    }
  }
  out += '"';
  return out;
}

// In an array, Int(1) finds the flag unset and sets it, and Int(2) then writes the comma: 1,2. At
// the top level the stack is empty and no comma is written.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!filled_.empty()) {
    if (filled_.back()) text_ += ',';
    filled_.back() = true;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  text_ += '{';
  filled_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  if (!filled_.empty()) filled_.pop_back();
  text_ += '}';
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  text_ += '[';
  filled_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  if (!filled_.empty()) filled_.pop_back();
  text_ += ']';
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  text_ += Quote(Utf8ToWide(key));
  text_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::u16string_view text) {
  BeforeValue();
  text_ += Quote(text);
  return *this;
}

JsonWriter& JsonWriter::Utf8(std::string_view text) { return String(Utf8ToWide(text)); }

JsonWriter& JsonWriter::Int(int64_t value) {
  BeforeValue();
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  text_.append(buffer, result.ptr);
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  BeforeValue();
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(value)) {
    text_ += "null";
    return *this;
  }
  char buffer[32];
  // Gives the shortest digits that read back as the same double, whatever the locale.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  text_.append(buffer, result.ptr);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
  return *this;
}

}  // namespace qlx
