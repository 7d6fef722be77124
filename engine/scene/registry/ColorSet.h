#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qlx {

// Named colours of one colour set; names compare exactly.
class ColorSet {
 public:
  // A later colour of the same name replaces the earlier one.
  void Set(const std::string& name, uint32_t argb) { colors_[name] = argb; }
  std::optional<uint32_t> Find(const std::string& name) const;
  size_t Size() const { return colors_.size(); }

 private:
  std::map<std::string, uint32_t> colors_;
};

}  // namespace qlx
