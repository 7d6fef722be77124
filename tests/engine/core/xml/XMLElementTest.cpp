#include "engine/core/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using qlx::IntrusivePtr;
using qlx::XMLElement;

std::vector<std::string> Pairs(const XMLElement& element) {
  std::vector<std::string> pairs;
  for (const auto& [name, value] : element.GetAttributes())
    pairs.push_back(std::string(name) + "=" + std::string(value));
  return pairs;
}

// An element built by code copies what it is given; values it hands out stay readable while it lives,
// also after they were replaced (run under the sanitizer build).
TEST(XMLElement, ElementBuiltByCodeKeepsEveryStringItWasGiven) {
  auto element = qlx::MakeIntrusive<XMLElement>();
  const std::string longValue(1000, 'L');
  std::vector<std::string_view> handedOut;
  struct Set {
    std::string name;
    std::string value;
  };
  const std::vector<Set> sets = {
      {"width", "10"},        {"height", "20"}, {"width", "11"},
      {"caption", longValue}, {"alpha", ""},    {"height", "2"},
      {"caption", "short"},   {"zeta", "last"}, {"width", "1234567890123456789"},
  };
  for (const Set& set : sets) {
    std::string name = set.name;
    std::string value = set.value;
    element->SetAttribute(name, value);
    // The caller's strings go away; the element has its own copies.
    name.assign(name.size(), '?');
    value.assign(value.size(), '?');
    handedOut.push_back(*element->FindAttribute(set.name));
  }
  // A value set from one of the element's own views.
  element->SetAttribute("copy", *element->FindAttribute("caption"));

  EXPECT_EQ(Pairs(*element), (std::vector<std::string>{"alpha=", "caption=short", "copy=short", "height=2",
                                                       "width=1234567890123456789", "zeta=last"}));
  ASSERT_EQ(handedOut.size(), 9u);
  EXPECT_EQ(handedOut[0], "10");
  EXPECT_EQ(handedOut[2], "11");
  EXPECT_EQ(handedOut[3], longValue);
  EXPECT_EQ(handedOut[5], "2");
  EXPECT_EQ(element->GetAttribute("caption"), "short");
  EXPECT_EQ(element->FindAttribute("missing"), std::nullopt);
  EXPECT_EQ(element->GetAttribute("missing"), "");
}

// Elements built by code move from root to root with their names and values.
TEST(XMLElement, AMovedElementKeepsItsStrings) {
  auto second = qlx::MakeIntrusive<XMLElement>();
  IntrusivePtr<XMLElement> moved;
  {
    auto first = qlx::MakeIntrusive<XMLElement>();
    for (const char* name : {"item", "other", "item"}) {
      auto child = qlx::MakeIntrusive<XMLElement>();
      child->SetAttribute("from", std::string(name) + " of the first root");
      const char text[] = "some text";
      child->AppendText(text, sizeof text - 1);
      first->AddChild(std::string(name), child);
    }
    for (const auto& child : first->GetChildren()) second->AddChild(child.name, child.element);
    moved = first->FindChild("other");
  }
  ASSERT_EQ(second->GetChildren().size(), 3u);
  EXPECT_EQ(second->GetChildren()[0].name, "item");
  EXPECT_EQ(second->GetChildren()[1].name, "other");
  EXPECT_EQ(second->GetChildren()[2].name, "item");
  EXPECT_EQ(moved->GetParent(), second.get());
  EXPECT_EQ(moved->GetAttribute("from"), "other of the first root");
  EXPECT_EQ(second->FindChild("item")->GetAttribute("from"), "item of the first root");
  EXPECT_EQ(second->FindChild("item")->GetText(), "some text");
}

// An entry copied out of its parent (name and element) stays whole after the parent is gone.
TEST(XMLElement, ACopiedEntryKeepsItsNameWithoutItsParent) {
  XMLElement::Child entry;
  {
    auto parent = qlx::MakeIntrusive<XMLElement>();
    std::string name = "first entry name, longer than a short string";
    parent->AddChild(name, qlx::MakeIntrusive<XMLElement>());
    name.assign(name.size(), '?');
    entry = parent->GetChildren().front();
  }
  EXPECT_EQ(entry.name, "first entry name, longer than a short string");
  EXPECT_EQ(entry.element->GetParent(), nullptr);
}

}  // namespace
