#include "engine/core/xml/XMLElement.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"

namespace qlx {

XMLElement::~XMLElement() { RemoveAllChildren(); }

void XMLElement::AddChild(const std::string& name, const IntrusivePtr<XMLElement>& child) {
  if (!child) return;
  child->parent_ = this;
  children_.push_back(Child{name, child});
}

void XMLElement::RemoveAllChildren() {
  for (Child& child : children_) {
    if (child.element->parent_ == this) child.element->parent_ = nullptr;
  }
  children_.clear();
}

bool XMLElement::RemoveLastChild(const std::string& name) {
  const auto last = std::find_if(children_.rbegin(), children_.rend(),
                                 [&](const Child& child) { return child.name == name; });
  if (last == children_.rend()) return false;
  if (last->element->parent_ == this) last->element->parent_ = nullptr;
  children_.erase(std::next(last).base());
  return true;
}

std::string XMLElement::GetAttribute(const std::string& name) const {
  const auto found = attributes_.find(name);
  return found == attributes_.end() ? std::string() : found->second;
}

void XMLElement::SetAttribute(const std::string& name, const std::string& value) {
  attributes_[name] = value;
}

IntrusivePtr<XMLElement> XMLElement::FindChild(const std::string& name) const {
  for (const Child& child : children_) {
    if (child.name == name) return child.element;
  }
  return nullptr;
}

IntrusivePtr<XMLElement> XMLElement::FindChildByPath(const std::string& path) const {
  const XMLElement* element = this;
  std::string rest = path;
  for (size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
    const std::string part = rest.substr(0, dot);
    const IntrusivePtr<XMLElement> child = element->FindChild(part);
    if (!child) {
      LogLine(LogLevel::Error) << "Resource path " << part << " not found.";
      return nullptr;
    }
    // The child stays alive: its parent (held by the caller) holds it.
    element = child.get();
    rest = rest.substr(dot + 1);
  }
  return element->FindChild(rest);
}

}  // namespace qlx
