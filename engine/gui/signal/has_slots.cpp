/*
 * Keeps the receiver's half of each link, the set of signals that reach it, under the receiver's
 * own lock. The connections themselves stay with the senders, so copying or destroying a receiver
 * calls each sender to extend or trim its list.
 */
#include "engine/gui/signal/has_slots.h"

#include "engine/gui/signal/lock_block.h"
#include "engine/gui/signal/signal_base.h"

namespace qlx::sigslot {

has_slots::has_slots(const has_slots& other) : multi_threaded_local() {
  has_slots& source = const_cast<has_slots&>(other);
  lock_block guard(&source);
  for (_signal_base* sender : source.senders_) {
    sender->slot_duplicate(&other, this);
    senders_.insert(sender);
  }
}

has_slots::~has_slots() { disconnect_all(); }

void has_slots::signal_connect(_signal_base* sender) {
  lock_block guard(this);
  senders_.insert(sender);
}

void has_slots::signal_disconnect(_signal_base* sender) {
  lock_block guard(this);
  senders_.erase(sender);
}

void has_slots::disconnect_all() {
  lock_block guard(this);
  // The loop walks a local set, leaving the member empty before a sender is called.
  const std::set<_signal_base*> senders = std::move(senders_);
  senders_.clear();
  for (_signal_base* sender : senders) sender->slot_disconnect(this);
}

}  // namespace qlx::sigslot
