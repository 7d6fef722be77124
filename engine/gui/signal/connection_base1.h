#pragma once

#include <memory>

namespace qlx::sigslot {

class has_slots;

// One connection of a one-argument signal: a receiver and what to call on it.
template <typename Arg>
class _connection_base1 {
 public:
  virtual ~_connection_base1() = default;

  virtual has_slots* getdest() const = 0;
  virtual void emit(Arg argument) = 0;
  virtual std::shared_ptr<_connection_base1> clone() const = 0;
  virtual std::shared_ptr<_connection_base1> duplicate(has_slots* newTarget) const = 0;

  // Cleared when the signal drops the connection; an emit in progress then skips it.
  bool connected = true;
};

}  // namespace qlx::sigslot
