#pragma once

namespace qlx {

// Marks the captions laid out during its life as those of a disabled component; restores the previous
// state at its end.
class DisabledCaptionGuard {
 public:
  explicit DisabledCaptionGuard(bool disabled);
  ~DisabledCaptionGuard();
  DisabledCaptionGuard(const DisabledCaptionGuard&) = delete;
  DisabledCaptionGuard& operator=(const DisabledCaptionGuard&) = delete;

 private:
  bool previous_;
};

}  // namespace qlx
