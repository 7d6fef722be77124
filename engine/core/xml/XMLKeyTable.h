#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLElement.h"

namespace qlx {

// Where a key of a data element may be written.
enum class XMLKeyPlace : uint8_t { kChild = 1, kAttribute = 2, kChildOrAttribute = 3 };

// What a key's reader is given.
struct XMLKeyValue {
  const std::string& name;
  // The child's text, the attribute's value or the key's default.
  const std::string& text;
  // The child element; null for an attribute or a default.
  const IntrusivePtr<XMLElement>& element;
  // True when the text is an attribute's value.
  bool attribute = false;
};

// The keys of one kind of data element, each with the reader that applies its value to the target (and, for
// files that are written back, the writer of its text). Children apply in document order, attributes in
// table order, so a key is written once and a later child overrides an earlier one as it would in an
// if/else chain.
template <typename Target>
class XMLKeyTable {
 public:
  // Applies a value; a reader that returns false ends the walk over the element.
  class Reader {
   public:
    Reader() = default;
    template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Target&, const XMLKeyValue&>>>
    Reader(F read) {  // NOLINT(google-explicit-constructor): tables list bare lambdas
      if constexpr (std::is_void_v<std::invoke_result_t<F&, Target&, const XMLKeyValue&>>) {
        read_ = [read = std::move(read)](Target& target, const XMLKeyValue& value) mutable {
          read(target, value);
          return true;
        };
      } else {
        read_ = std::move(read);
      }
    }
    explicit operator bool() const { return static_cast<bool>(read_); }
    bool operator()(Target& target, const XMLKeyValue& value) const { return read_(target, value); }

   private:
    std::function<bool(Target&, const XMLKeyValue&)> read_;
  };

  using Writer = std::function<std::string(const Target&)>;

  struct Key {
    std::string name;
    Reader read;
    XMLKeyPlace place = XMLKeyPlace::kChild;
    // Applied as the text of a key the element does not have.
    std::optional<std::string> fallback{};
    Writer write{};
  };

  XMLKeyTable(std::initializer_list<Key> keys) {
    for (const Key& key : keys) Add(key);
  }

  // A child key's name is unique in its table; a repeated one keeps the first.
  void Add(Key key) {
    const size_t index = keys_.size();
    if (Has(key.place, XMLKeyPlace::kChild)) children_.emplace(key.name, index);
    keys_.push_back(std::move(key));
  }

  // Called with a child element that no key names (its name, text and element); by default such a child
  // is skipped without a message.
  void SetUnknownChild(Reader read) { unknown_ = std::move(read); }

  // Attribute keys in table order (the attribute, else the default), the defaults of child keys without a
  // child in table order, then the children in document order. False when a reader ended the walk.
  bool Read(Target& target, const XMLElement& element) const {
    static const IntrusivePtr<XMLElement> kNoElement;
    std::string value;
    for (const Key& key : keys_) {
      const std::string* text = nullptr;
      if (Has(key.place, XMLKeyPlace::kAttribute)) {
        if (const std::optional<std::string_view> found = element.FindAttribute(key.name)) {
          value.assign(*found);
          text = &value;
        }
      }
      const bool attribute = text != nullptr;
      if (text == nullptr && key.fallback && !HasChild(key, element)) text = &*key.fallback;
      if (text != nullptr && !key.read(target, XMLKeyValue{key.name, *text, kNoElement, attribute}))
        return false;
    }
    for (const auto& child : element.GetChildren()) {
      const std::string name(child.name);
      const std::string text(child.element->GetText());
      const XMLKeyValue value{name, text, child.element};
      const auto found = children_.find(child.name);
      if (found != children_.end()) {
        if (!keys_[found->second].read(target, value)) return false;
      } else if (unknown_ && !unknown_(target, value)) {
        return false;
      }
    }
    return true;
  }

  // The key's reader applied to a text, as for a child of that name; false when no child key has the name.
  bool Apply(Target& target, const std::string& name, const std::string& text) const {
    static const IntrusivePtr<XMLElement> kNoElement;
    const auto found = children_.find(name);
    if (found == children_.end()) return false;
    keys_[found->second].read(target, XMLKeyValue{name, text, kNoElement});
    return true;
  }

  // Every key that has a writer, in table order, as (name, text).
  void Write(const Target& target,
             const std::function<void(const std::string&, const std::string&)>& put) const {
    for (const Key& key : keys_) {
      if (key.write) put(key.name, key.write(target));
    }
  }

 private:
  static bool Has(XMLKeyPlace place, XMLKeyPlace part) {
    return (static_cast<uint8_t>(place) & static_cast<uint8_t>(part)) != 0;
  }

  static bool HasChild(const Key& key, const XMLElement& element) {
    if (!Has(key.place, XMLKeyPlace::kChild)) return false;
    for (const auto& child : element.GetChildren()) {
      if (child.name == key.name) return true;
    }
    return false;
  }

  std::vector<Key> keys_;
  // Looked up by view, without a string made per child.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> children_;
  Reader unknown_;
};

// A reader that stores parse(text) in a member, converted to the member's type (integers keep their low
// bits): XMLField(&Proto::weight, StringToUShort).
template <typename Target, typename Field, typename Parse>
auto XMLField(Field Target::*member, Parse parse) {
  return [member, parse](Target& target, const XMLKeyValue& value) {
    target.*member = static_cast<Field>(parse(std::string_view(value.text)));
  };
}

// A reader that stores the text as it is.
template <typename Target>
auto XMLField(std::string Target::*member) {
  return [member](Target& target, const XMLKeyValue& value) { target.*member = value.text; };
}

}  // namespace qlx
