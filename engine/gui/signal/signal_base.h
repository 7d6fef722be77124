#pragma once

#include "engine/gui/signal/multi_threaded_local.h"

namespace qlx::sigslot {

class has_slots;

// A signal as its receivers see it.
class _signal_base : public multi_threaded_local {
 public:
  // Removes every connection to the target, without telling the target.
  virtual void slot_disconnect(has_slots* target) = 0;
  // Appends, for every connection to the old target, one to the new target at the end of the list.
  virtual void slot_duplicate(const has_slots* oldTarget, has_slots* newTarget) = 0;
};

}  // namespace qlx::sigslot
