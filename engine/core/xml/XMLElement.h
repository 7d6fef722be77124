#pragma once

#include <cstddef>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLArena.h"

namespace qlx {

// One element of a parsed XML document; a document node has no parent. Strings are UTF-8; the views an
// element hands out stay valid while it lives.
class XMLElement : public Counted {
 public:
  // The name is kept in the child's own storage: valid as long as the entry's element lives.
  struct Child {
    std::string_view name;
    IntrusivePtr<XMLElement> element;
  };
  // The lists of a parsed element live in its document's arena, those of any other on the heap.
  using Children = std::pmr::vector<Child>;
  // Name and value pairs, sorted by name, each name once.
  using Attributes = std::pmr::vector<std::pair<std::string_view, std::string_view>>;

  XMLElement() = default;
  // Lists and strings from the arena.
  explicit XMLElement(XMLArena& arena) : children_(&arena), attributes_(&arena), strings_(&arena) {}
  XMLElement(const XMLElement&) = delete;
  XMLElement& operator=(const XMLElement&) = delete;
  ~XMLElement() override;

  // A new element whose memory comes from the arena; the arena lives at least as long as the element.
  static IntrusivePtr<XMLElement> Create(XMLArena& arena);
  // Elements come from the heap (plain new) or from an arena; a header before each says which.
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
  void ReserveAttributes(size_t count) { attributes_.reserve(count); }

  // The first child of exactly that name, or null.
  IntrusivePtr<XMLElement> FindChild(std::string_view name) const;
  // Names joined by "."; a missing level before a "." is logged.
  IntrusivePtr<XMLElement> FindChildByPath(std::string_view path) const;

  const Children& GetChildren() const { return children_; }
  const Attributes& GetAttributes() const { return attributes_; }
  std::string_view GetText() const { return text_; }
  // The text grows by a copy of these bytes (the earlier text's bytes stay until the element dies).
  void AppendText(const char* text, size_t length);
  XMLElement* GetParent() const { return parent_; }

 private:
  friend class XMLBuildState;

  // The loader's appends, built in place: a child in document order, an attribute after every smaller
  // name, the whole text once.
  void AppendParsedChild(const char* name, IntrusivePtr<XMLElement> child);
  void AppendParsedAttribute(const char* name, const char* value);
  void SetParsedText(std::string_view text) { text_ = strings_->Store(text); }

  // Where the element's strings are copied to: its document's arena, or for an element built by code an
  // arena of its own, made on first use.
  XMLArena& Strings();

  // Beside the reference count: the teardown of a parent reads both.
  XMLElement* parent_ = nullptr;
  Children children_;
  Attributes attributes_;
  std::string_view text_;
  IntrusivePtr<XMLArena> strings_;
};

}  // namespace qlx
