#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class Font;

// The process-wide fonts by slot; empty at start, destroyed at exit with the other managers.
class FontTable {
 public:
  static FontTable& Instance() { return Singleton<FontTable>::Instance(); }
  static FontTable* Peek() { return Singleton<FontTable>::Peek(); }

  FontTable() = default;
  ~FontTable() = default;
  FontTable(const FontTable&) = delete;
  FontTable& operator=(const FontTable&) = delete;

  // Grows the table to slot + 1 entries when needed and stores the font there.
  void Set(int32_t slot, const IntrusivePtr<Font>& font);
  IntrusivePtr<Font> Get(int32_t slot) const;
  size_t Size() const { return fonts_.size(); }
  // Every slot emptied (tests).
  void Clear() { fonts_.clear(); }

 private:
  std::vector<IntrusivePtr<Font>> fonts_;
};

}  // namespace qlx
