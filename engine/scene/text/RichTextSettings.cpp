/*
 * Holds the link factory and the caption flag for the whole process; setters create the settings
 * when needed, while readers only peek and answer null or false without them.
 */
#include "engine/scene/text/RichTextSettings.h"

#include <utility>

#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"

namespace qlx {

void RichTextSettings::SetLinkFactory(LinkFactory factory) { Instance().linkFactory_ = std::move(factory); }

IntrusivePtr<TextObject> RichTextSettings::CreateLink(const TextStyle& style) {
  const RichTextSettings* settings = Peek();
  // Calling an empty std::function would throw, so it is tested first.
  if (settings == nullptr || !settings->linkFactory_) return nullptr;
  return settings->linkFactory_(style);
}

bool RichTextSettings::IsDisabledCaption() {
  const RichTextSettings* settings = Peek();
  return settings != nullptr && settings->disabledCaption_;
}

void RichTextSettings::SetDisabledCaption(bool disabled) { Instance().disabledCaption_ = disabled; }

}  // namespace qlx
