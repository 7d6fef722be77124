/*
 * Rebuilds an XML subtree by recursion: each level makes a new element, takes over attributes and
 * text, and adds the copies of its children.
 */
#include "game/battle/ElementTreeCopy.h"

#include "engine/core/xml/XMLElement.h"

namespace qlx {

namespace {

IntrusivePtr<XMLElement> Copy(const XMLElement& element) {
  auto copy = MakeIntrusive<XMLElement>();
  for (const auto& [name, value] : element.GetAttributes()) copy->SetAttribute(name, value);
  // The length goes along with the pointer, so no terminator is needed to end the text.
  copy->AppendText(element.GetText().data(), element.GetText().size());
  for (const auto& child : element.GetChildren()) copy->AddChild(child.name, Copy(*child.element));
  return copy;
}

}  // namespace

IntrusivePtr<const XMLElement> CopyElementTree(const XMLElement& element) { return Copy(element); }

}  // namespace qlx
