#pragma once

#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"

namespace qlx::test {

// The items of a container in order: two items of one id 7 as "7 first" and "7 second", any other item by
// its id.
inline std::vector<std::string> TwinNames(const GameContainer& container, const IntrusivePtr<Stuff>& first,
                                          const IntrusivePtr<Stuff>& second) {
  std::vector<std::string> names;
  for (const IntrusivePtr<Stuff>& item : container.GetItems()) {
    names.push_back(item == first ? "7 first" : item == second ? "7 second" : std::to_string(item->id));
  }
  return names;
}

}  // namespace qlx::test
