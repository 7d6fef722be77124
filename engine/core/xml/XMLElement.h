#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class XMLArena;

// One element of a parsed XML document; a document node has no parent. Strings are UTF-8; the views an
// element hands out stay valid while it lives. Elements live only behind IntrusivePtr (made with
// MakeIntrusive or by the loader).
class XMLElement : public Counted {
 public:
  // The name is kept in the child's own storage: valid as long as the entry's element lives.
  struct Child {
    std::string_view name;
    IntrusivePtr<XMLElement> element;
  };
  using Children = std::span<const Child>;
  using Attribute = std::pair<std::string_view, std::string_view>;
  // Name and value pairs, sorted by name, each name once.
  using Attributes = std::span<const Attribute>;

  XMLElement() = default;
  XMLElement(const XMLElement&) = delete;
  XMLElement& operator=(const XMLElement&) = delete;

  // A new element whose memory comes from the arena; the arena lives at least as long as the element.
  static IntrusivePtr<XMLElement> Create(XMLArena& arena);
  // Elements come from the heap (plain new) or from an arena; a header before each says which, and holds
  // the arena the element's strings and lists are copied to.
  static void* operator new(size_t size);
  static void* operator new(size_t size, XMLArena& arena);
  static void operator delete(void* memory);
  static void operator delete(void* memory, XMLArena& arena);

  // Appends {name, child} (the name copied into the child's storage) and makes this element the child's
  // parent.
  void AddChild(std::string_view name, IntrusivePtr<XMLElement> child);
  // Removes every child entry (their parents become null).
  void RemoveAllChildren();
  // Removes the last child entry of that name; false when there is none.
  bool RemoveLastChild(std::string_view name);

  // The value, or an empty string when the attribute is missing.
  std::string GetAttribute(std::string_view name) const;
  // The value, or nothing when the attribute is missing.
  std::optional<std::string_view> FindAttribute(std::string_view name) const;
  // Both strings are copied; a replaced value's bytes stay until the element dies.
  void SetAttribute(std::string_view name, std::string_view value);
  // Room for count attributes, so that setting them does not grow the list.
  void ReserveAttributes(size_t count);

  // The first child of exactly that name, or null.
  IntrusivePtr<XMLElement> FindChild(std::string_view name) const;
  // Names joined by "."; a missing level before a "." is logged.
  IntrusivePtr<XMLElement> FindChildByPath(std::string_view path) const;

  Children GetChildren() const { return Children(children_, childCount_); }
  Attributes GetAttributes() const { return Attributes(attributes_, attributeCount_); }
  std::string_view GetText() const { return std::string_view(text_, textSize_); }
  // The text grows by a copy of these bytes (the earlier text's bytes stay until the element dies).
  void AppendText(const char* text, size_t length);
  XMLElement* GetParent() const { return parent_; }

 protected:
  // Only a release of the last reference destroys an element.
  ~XMLElement() override;

 private:
  friend class XMLBuildState;

  // The loader's parts, built in place: the child list and the text once each, when the element ends
  // (the entries are moved in), and the list of count attributes that the loader fills in name order.
  void SetParsedChildren(Child* entries, uint32_t count);
  Attribute* MakeParsedAttributes(uint32_t count);
  void SetParsedText(std::string_view text);

  // Where the element's strings and lists are copied to: its document's arena, or for an element built by
  // code an arena of its own, made on first use.
  XMLArena& Strings();
  // Room for one more child entry.
  void GrowChildren();

  // Beside the reference count.
  uint32_t textSize_ = 0;
  // The teardown of a parent reads it beside the reference count.
  XMLElement* parent_ = nullptr;
  Child* children_ = nullptr;
  Attribute* attributes_ = nullptr;
  const char* text_ = "";
  uint32_t childCount_ = 0;
  uint32_t childCapacity_ = 0;
  uint32_t attributeCount_ = 0;
  uint32_t attributeCapacity_ = 0;
};

}  // namespace qlx
