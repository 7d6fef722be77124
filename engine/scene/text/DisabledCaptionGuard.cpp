/*
 * Writes a process-wide flag and puts the old value back at the end, so nested guards must end in
 * reverse order.
 */
#include "engine/scene/text/DisabledCaptionGuard.h"

#include "engine/scene/text/RichTextSettings.h"

namespace qlx {

DisabledCaptionGuard::DisabledCaptionGuard(bool disabled) : previous_(RichTextSettings::IsDisabledCaption()) {
  RichTextSettings::SetDisabledCaption(disabled);
}

DisabledCaptionGuard::~DisabledCaptionGuard() {
  // Instance is asked only while the settings exist, so a late guard does not bring them back.
  if (RichTextSettings::Peek() != nullptr) RichTextSettings::SetDisabledCaption(previous_);
}

}  // namespace qlx
