#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class TextObject;
class TextStyle;

// One link type: builds the object a link of that type is drawn with and acts on clicks on it.
class LinkHandler : public Counted {
 public:
  // The id under which the handler's link objects are cached and their changes announced.
  explicit LinkHandler(int32_t id) : id_(id) {}
  ~LinkHandler() override = default;

  int32_t GetId() const { return id_; }

  // The drawn link for the arguments in the style it was written in, its link and hint texts filled;
  // null when the handler builds none.
  virtual IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>& arguments,
                                                    const TextStyle& style) = 0;
  // Acts on GUI event 1 (click), 2 (right click) or 18 (double click); true when it did.
  virtual bool HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) = 0;

 private:
  int32_t id_;
};

}  // namespace qlx
