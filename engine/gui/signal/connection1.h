#pragma once

#include <memory>

#include "engine/gui/signal/connection_base1.h"
#include "engine/gui/signal/has_slots.h"

namespace qlx::sigslot {

// A connection to a member function of a receiver of type Dest (derived from has_slots).
template <typename Dest, typename Arg>
class _connection1 : public _connection_base1<Arg> {
 public:
  using Method = void (Dest::*)(Arg);

  // The target is the has_slots part of a Dest; it is cast to Dest only when called.
  _connection1(has_slots* target, Method method) : target_(target), method_(method) {}

  has_slots* getdest() const override { return target_; }
  void emit(Arg argument) override { (static_cast<Dest*>(target_)->*method_)(argument); }
  std::shared_ptr<_connection_base1<Arg>> clone() const override {
    return std::make_shared<_connection1>(target_, method_);
  }
  // The new target may still be under construction (a receiver being copied).
  std::shared_ptr<_connection_base1<Arg>> duplicate(has_slots* newTarget) const override {
    return std::make_shared<_connection1>(newTarget, method_);
  }

 private:
  has_slots* target_;
  Method method_;
};

}  // namespace qlx::sigslot
