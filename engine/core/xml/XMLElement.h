#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

// One element of a parsed XML document; a document node has no parent. Strings are UTF-8.
class XMLElement : public Counted {
 public:
  struct Child {
    std::string name;
    IntrusivePtr<XMLElement> element;
  };

  XMLElement() = default;
  ~XMLElement() override;

  // Appends {name, child} and makes this element the child's parent.
  void AddChild(const std::string& name, const IntrusivePtr<XMLElement>& child);
  // Removes every child entry (their parents become null).
  void RemoveAllChildren();
  // Removes the last child entry of that name; false when there is none.
  bool RemoveLastChild(const std::string& name);

  // The value, or an empty string when the attribute is missing.
  std::string GetAttribute(const std::string& name) const;
  void SetAttribute(const std::string& name, const std::string& value);

  // The first child of exactly that name, or null.
  IntrusivePtr<XMLElement> FindChild(const std::string& name) const;
  // Names joined by "."; a missing level before a "." is logged.
  IntrusivePtr<XMLElement> FindChildByPath(const std::string& path) const;

  const std::vector<Child>& GetChildren() const { return children_; }
  const std::map<std::string, std::string>& GetAttributes() const { return attributes_; }
  const std::string& GetText() const { return text_; }
  void AppendText(const char* text, size_t length) { text_.append(text, length); }
  XMLElement* GetParent() const { return parent_; }

 private:
  std::vector<Child> children_;
  std::map<std::string, std::string> attributes_;
  std::string text_;
  XMLElement* parent_ = nullptr;
};

}  // namespace qlx
