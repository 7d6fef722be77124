#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The cached name of one clan, with the icon markup that names it in text.
class ClanTag : public Counted {
 public:
  ClanTag() = default;
  // Reads the record when a stream is given.
  explicit ClanTag(const IntrusivePtr<BaseFile>& file);

  // uint16 id, uint8 flags, string name. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  // "#{clan" id "}".
  std::u16string GetIconMarkup() const;
  // The icon, a blank and the name with every markup code removed.
  std::u16string GetDisplayName() const;

  uint16_t id = 0;
  // Bit 0: listed in every clan top table.
  uint8_t flags = 0;
  std::string name;  // as received
  // Filled by the game client from the clan top; not part of the record.
  std::array<int32_t, 11> topValues{};
  int32_t topExtra = 0;
};

}  // namespace qlx
