#pragma once

#include <memory>

#include "engine/gui/signal/connection_base1.h"

namespace qlx::sigslot {

// A connection to a member function of a receiver of type Dest (derived from has_slots).
template <typename Dest, typename Arg>
class _connection1 : public _connection_base1<Arg> {
 public:
  using Method = void (Dest::*)(Arg);

  _connection1(Dest* target, Method method) : target_(target), method_(method) {}

  has_slots* getdest() const override { return target_; }
  void emit(Arg argument) override { (target_->*method_)(argument); }
  std::shared_ptr<_connection_base1<Arg>> clone() const override {
    return std::make_shared<_connection1>(target_, method_);
  }
  std::shared_ptr<_connection_base1<Arg>> duplicate(has_slots* newTarget) const override {
    return std::make_shared<_connection1>(static_cast<Dest*>(newTarget), method_);
  }

 private:
  Dest* target_;
  Method method_;
};

}  // namespace qlx::sigslot
