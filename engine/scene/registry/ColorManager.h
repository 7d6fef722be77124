#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/base/Singleton.h"
#include "engine/scene/registry/ColorSet.h"

namespace qlx {

// The named colour sets of the colour-set files and the selected one; turns colour words into ARGB.
class ColorManager {
 public:
  static ColorManager& Instance() { return Singleton<ColorManager>::Instance(); }
  static ColorManager* Peek() { return Singleton<ColorManager>::Peek(); }

  ColorManager();
  ~ColorManager();
  ColorManager(const ColorManager&) = delete;
  ColorManager& operator=(const ColorManager&) = delete;

  // Replaces every set with those of the file and selects the first by name; a file that does not load
  // changes nothing and answers false.
  bool Load(const std::string& file);
  // Selects the set of exactly that name, or none.
  bool SelectColorSet(const std::string& name);
  // "" → the default; "0…" → a base-prefixed number; a non-zero decimal → itself; else a colour name of
  // the selected set, or the default.
  uint32_t GetColor(const std::string& word, uint32_t defaultColor) const;

  const ColorSet* GetSelectedSet() const { return selected_; }
  const std::map<std::string, ColorSet>& GetSets() const { return sets_; }

 private:
  const ColorSet* selected_ = nullptr;
  std::map<std::string, ColorSet> sets_;
};

}  // namespace qlx
