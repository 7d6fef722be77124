/*
 * Reads an XML list of pictures and test colours once, in the constructor, and afterwards answers
 * lookups by texture name, by pixel print or by colour. Names go through Normal both when they are
 * stored and when they are asked for, so the two sides meet in one spelling. The name sets, the
 * print map and the colour set are filled independently, so an entry with a bad number loses only
 * what needed that number. A lookup that finds nothing returns an empty string.
 */
#include "client/app/LookPlaceholders.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/ResourceLoaders.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

namespace {

std::string FindIn(const std::unordered_set<std::string>& names, const std::string& textureName) {
  // An empty name has to stop here, because Normal would turn it into "/".
  if (names.empty() || textureName.empty()) return {};
  std::string name = LookPlaceholders::Normal(textureName);
  return names.contains(name) ? name : std::string();
}

// A number of the list: decimal or "0x" hexadecimal, 0 to 2^32 - 1; none for anything else.
std::optional<uint32_t> ListNumber(std::string_view text) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  // A bare "0x" leaves no digits and is refused below. Checking every character first keeps signs,
  // blanks, points and exponents away from the conversion.
  const std::string_view digits = text.substr(hex ? 2 : 0);
  const auto isDigit = [hex](char c) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  };
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
  const double value = ToDouble(text);
  // The range test comes before the cast, since casting a double outside uint32_t's range is
  // undefined; written as a negation, it refuses NaN too. The comparison after it refuses
  // fractions.
  if (!(value >= 0.0 && value <= 4294967295.0) || value != static_cast<double>(static_cast<uint32_t>(value)))
    return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

LookPlaceholders::LookPlaceholders(const std::string& listPath) {
  const IntrusivePtr<XMLElement> document = LoadXMLDocument(listPath);
  // Returning here leaves every container empty, so IsEmpty() is true and each lookup misses.
  if (!document || document->GetChildren().empty()) {
    LogLine(LogLevel::Error) << "Unable to load resource list from file: " << listPath;
    return;
  }
  // The document's first child is the root element; the entries are the children of that root.
  for (const auto& child : document->GetChildren().front().element->GetChildren()) {
    const std::string name(child.element->GetText());
    if (name.empty()) continue;
    if (child.name == "file") {
      names_.insert(Normal(name));
      const std::optional<uint32_t> width = ListNumber(child.element->GetAttribute("width"));
      const std::optional<uint32_t> height = ListNumber(child.element->GetAttribute("height"));
      const std::optional<uint32_t> crc = ListNumber(child.element->GetAttribute("crc"));
      // A print needs all three numbers; without them the picture is still found by name. When two
      // entries share a print, emplace keeps the first.
      if (width && height && crc)
        prints_.emplace(std::tuple(static_cast<int32_t>(*width), static_cast<int32_t>(*height), *crc),
                        Normal(name));
    }
    if (child.name == "plain") plain_.insert(Normal(name));
    if (child.name == "flat") {
      // Blank-separated colours.
      std::string_view rest(name);
      while (!rest.empty()) {
        const size_t start = rest.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        // The last colour has no blank after it, so the search gives npos and min cuts it to the
        // rest's length.
        const size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
        if (const std::optional<uint32_t> colour = ListNumber(rest.substr(0, end));
            colour && *colour <= 0xFFFFFFu)
          testColours_.insert(*colour);
        rest.remove_prefix(end);
      }
    }
  }
}

std::string LookPlaceholders::FindPrint(int32_t width, int32_t height, uint32_t crc) const {
  const auto found = prints_.find(std::tuple(width, height, crc));
  return found != prints_.end() ? found->second : std::string();
}

std::string LookPlaceholders::Find(const std::string& textureName) const {
  return FindIn(names_, textureName);
}

std::string LookPlaceholders::FindPlain(const std::string& textureName) const {
  return FindIn(plain_, textureName);
}

std::string LookPlaceholders::Normal(const std::string& name) {
  std::string normal = "/";
  for (const char c : name) {
    const char mapped = c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    // Starting from "/" and dropping repeated slashes makes "Texture\A.png" and "/texture//a.png"
    // both come out as "/texture/a.png".
    if (mapped == '/' && normal.back() == '/') continue;
    normal += mapped;
  }
  return normal;
}

}  // namespace qlx
