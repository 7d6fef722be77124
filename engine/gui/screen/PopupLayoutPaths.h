#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qlx {

// The layout file of each popup kind: 0 none (the load fails), 1 confirmation, 2 information, 3 input.
// Start-up replaces them; reset with the singletons.
class PopupLayoutPaths {
 public:
  static constexpr int32_t kKinds = 4;

  // The empty path for a kind outside 0..3.
  static std::string Get(int32_t kind);
  // A kind outside 0..3 is refused with a warning.
  static void Set(int32_t kind, std::string path);

 private:
  std::array<std::string, kKinds> paths_ = {"", "/gui/confirmscreen.xml", "/gui/infoscreen.xml",
                                            "/gui/inputscreen.xml"};
};

}  // namespace qlx
