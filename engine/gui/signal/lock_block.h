#pragma once

#include "engine/gui/signal/multi_threaded_local.h"

namespace qlx::sigslot {

// Holds an object's lock for the scope, released through the object's own unlock.
class lock_block {
 public:
  explicit lock_block(multi_threaded_local* object) : object_(object) { object_->lock(); }
  ~lock_block() { object_->unlock(); }
  lock_block(const lock_block&) = delete;
  lock_block& operator=(const lock_block&) = delete;

 private:
  multi_threaded_local* object_;
};

}  // namespace qlx::sigslot
