#pragma once

#include <set>

#include "engine/gui/signal/multi_threaded_local.h"

namespace qlx::sigslot {

class _signal_base;

// Base of every receiver: knows its senders, so that its destruction cuts their connections to it.
class has_slots : public multi_threaded_local {
 public:
  has_slots() = default;
  // The copy is connected wherever the original is, after the senders' existing connections.
  has_slots(const has_slots& other);
  has_slots& operator=(const has_slots&) = delete;
  ~has_slots() override;

  void signal_connect(_signal_base* sender);
  void signal_disconnect(_signal_base* sender);
  // Drops every connection of every sender to this receiver.
  void disconnect_all();

 private:
  std::set<_signal_base*> senders_;
};

}  // namespace qlx::sigslot
