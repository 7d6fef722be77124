#pragma once

#include "client/net/GameClientHooks.h"

namespace qlx {

// The game client's model hooks together with what only the higher client folders can answer: the
// locations file's global map goes to the global map storage.
class ClientModelHooks : public GameClientHooks {
 public:
  void LoadGlobalMap(const IntrusivePtr<XMLElement>& element) override;
};

}  // namespace qlx
