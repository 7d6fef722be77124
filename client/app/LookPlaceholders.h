#pragma once

#include <string>
#include <unordered_set>

namespace qlx {

// The sample pictures that carry marks for tests (an orientation mark, a frame number, a pure test colour),
// as the sample-data script lists them: a player should never see one. The list also names the plain
// pictures (one flat colour) whose tinted quads draw plates, bars and shades, and stand in for art where a
// picture belongs.
class LookPlaceholders {
 public:
  // The list the script writes: a "file" element per marked picture's resource path, a "plain" element per
  // plain picture's.
  static constexpr const char* kListPath = "/texture/placeholders.xml";

  // Reads the list; a missing list (logged) lists nothing.
  explicit LookPlaceholders(const std::string& listPath = kListPath);

  // The picture's name as the list gives it when a texture of that name is listed, else empty. Letter case,
  // the kind of slash and a leading slash do not count.
  std::string Find(const std::string& textureName) const;
  // Alike for the plain pictures.
  std::string FindPlain(const std::string& textureName) const;
  bool IsEmpty() const { return names_.empty() && plain_.empty(); }

  // A resource path as the list compares it: lower case, '/' only, one leading '/'.
  static std::string Normal(const std::string& name);

 private:
  std::unordered_set<std::string> names_;
  std::unordered_set<std::string> plain_;
};

}  // namespace qlx
