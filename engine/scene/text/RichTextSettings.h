#pragma once

#include <functional>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"

namespace qlx {

class TextObject;
class TextStyle;

// What the layers above hand to the rich-text layout: the factory of link objects (registered by the
// link manager at start-up) and whether a disabled component's caption is being laid out.
class RichTextSettings {
 public:
  using LinkFactory = std::function<IntrusivePtr<TextObject>(const TextStyle&)>;

  static RichTextSettings& Instance() { return Singleton<RichTextSettings>::Instance(); }
  static RichTextSettings* Peek() { return Singleton<RichTextSettings>::Peek(); }

  RichTextSettings() = default;
  RichTextSettings(const RichTextSettings&) = delete;
  RichTextSettings& operator=(const RichTextSettings&) = delete;

  // An empty factory leaves link codes drawn as they stand.
  static void SetLinkFactory(LinkFactory factory);
  // The factory's object for the style, or null when there is no factory or it builds none.
  static IntrusivePtr<TextObject> CreateLink(const TextStyle& style);
  static bool IsDisabledCaption();

 private:
  friend class DisabledCaptionGuard;
  static void SetDisabledCaption(bool disabled);

  LinkFactory linkFactory_;
  bool disabledCaption_ = false;
};

}  // namespace qlx
