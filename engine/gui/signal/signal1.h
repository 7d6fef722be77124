/*
 * Holds an ordered list of shared connections and calls their receivers on emit. Connecting and
 * disconnecting from this side update both the list and the receiver's set of senders, while
 * slot_disconnect and slot_duplicate, which the receiver calls, change only the list. A removed
 * connection is also marked as not connected, which is how an emit walking its snapshot learns of
 * the removal.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/gui/signal/connection1.h"
#include "engine/gui/signal/has_slots.h"
#include "engine/gui/signal/lock_block.h"
#include "engine/gui/signal/signal_base.h"

namespace qlx::sigslot {

// A signal with one argument; connections are called in the order they were made.
template <typename Arg>
class signal1 : public _signal_base {
 public:
  using Connection = _connection_base1<Arg>;

  signal1() = default;
  signal1(const signal1&) = delete;
  signal1& operator=(const signal1&) = delete;
  ~signal1() override { disconnect_all(); }

  template <typename Dest>
  void connect(Dest* target, void (Dest::*method)(Arg)) {
    lock_block guard(this);
    connections_.push_back(std::make_shared<_connection1<Dest, Arg>>(target, method));
    // The target keeps its senders in a set, so connecting it twice adds two list entries but one
    // sender.
    target->signal_connect(this);
  }

  // Drops every connection to the target and lets the target forget this signal.
  void disconnect(has_slots* target) {
    lock_block guard(this);
    if (RemoveTarget(target)) target->signal_disconnect(this);
  }

  void disconnect_all() {
    lock_block guard(this);
    std::vector<std::shared_ptr<Connection>> connections = std::move(connections_);
    connections_.clear();
    for (const auto& connection : connections) {
      connection->connected = false;
      connection->getdest()->signal_disconnect(this);
    }
  }

  // Calls every connection made before the emit that is still connected when its turn comes.
  void emit(Arg argument) {
    lock_block guard(this);
    // The snapshot shares ownership, so a slot may connect or disconnect without upsetting this
    // loop or freeing the connection being called.
    const std::vector<std::shared_ptr<Connection>> snapshot = connections_;
    for (const auto& connection : snapshot) {
      if (connection->connected) connection->emit(argument);
    }
  }

  void operator()(Arg argument) { emit(argument); }

  size_t connection_count() const { return connections_.size(); }

  void slot_disconnect(has_slots* target) override {
    lock_block guard(this);
    RemoveTarget(target);
  }

  void slot_duplicate(const has_slots* oldTarget, has_slots* newTarget) override {
    lock_block guard(this);
    // The count is fixed first, so the copies appended below are not visited: receivers A, B, A
    // become A, B, A, N, N.
    const size_t count = connections_.size();
    for (size_t i = 0; i < count; ++i) {
      if (connections_[i]->getdest() == oldTarget)
        connections_.push_back(connections_[i]->duplicate(newTarget));
    }
  }

 private:
  bool RemoveTarget(has_slots* target) {
    bool removed = false;
    for (const auto& connection : connections_) {
      if (connection->getdest() != target) continue;
      connection->connected = false;
      removed = true;
    }
    std::erase_if(connections_, [](const auto& connection) { return !connection->connected; });
    return removed;
  }

  std::vector<std::shared_ptr<Connection>> connections_;
};

}  // namespace qlx::sigslot
