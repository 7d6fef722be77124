#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>

namespace qlx {

// The sample pictures that carry marks for tests (an orientation mark, a frame number, a pure test colour),
// as the sample-data script lists them: a player should never see one. The list also names the plain
// pictures (one flat colour) whose tinted quads draw plates, bars and shades, and stand in for art where a
// picture belongs. A marked picture is known by its pixels too (its size and the CRC-32 of its RGBA bytes),
// under any name, and so is a picture that one pure test colour fills alone.
class LookPlaceholders {
 public:
  // The list the script writes: a "file" element per marked picture's resource path (its "width", "height"
  // and "crc" attributes its pixels' print), a "plain" element per plain picture's, a "flat" element with the
  // pure test colours (0xRRGGBB, blank-separated).
  static constexpr const char* kListPath = "/texture/placeholders.xml";

  // Reads the list; a missing list (logged) lists nothing.
  explicit LookPlaceholders(const std::string& listPath = kListPath);

  // The picture's name as the list gives it when a texture of that name is listed, else empty. Letter case,
  // the kind of slash and a leading slash do not count.
  std::string Find(const std::string& textureName) const;
  // Alike for the plain pictures.
  std::string FindPlain(const std::string& textureName) const;
  // The marked picture whose pixels these are (its size, the CRC-32 of its RGBA bytes, rows top first) as the
  // list gives it, else empty.
  std::string FindPrint(int32_t width, int32_t height, uint32_t crc) const;
  // Whether the colour (0xRRGGBB) is one of the pure test colours.
  bool IsTestColour(uint32_t rgb) const { return testColours_.contains(rgb); }
  bool IsEmpty() const { return names_.empty() && plain_.empty() && testColours_.empty(); }

  // A resource path as the list compares it: lower case, '/' only, one leading '/'.
  static std::string Normal(const std::string& name);

 private:
  std::unordered_set<std::string> names_;
  std::unordered_set<std::string> plain_;
  std::map<std::tuple<int32_t, int32_t, uint32_t>, std::string> prints_;
  std::unordered_set<uint32_t> testColours_;
};

}  // namespace qlx
