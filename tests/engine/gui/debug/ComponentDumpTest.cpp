/*
 * Checks the JSON text that DumpStack writes for the screens on the GUI stack. SetUp registers the
 * widget builders, loads a layout with plain components and widgets, pushes the screen and idles
 * once. The tests then change components, dump, parse the text and find components by name to
 * compare key order, pixel rectangles, captions and the entry written for each kind of widget.
 * Where parsing would hide the point, such as how a character was escaped, they search the raw
 * text instead.
 */
#include "engine/gui/debug/ComponentDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/debug/JsonWriter.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIList.h"
#include "tests/engine/gui/ScreenFixture.h"
#include "tests/support/JsonValue.h"

namespace qlx::test::component_dump_test {
namespace {

// A 120 × 32 button at (-100, 60), a label without a size, a password box, a plain box, a text grid and a
// list, pushed on the real stack at the test reference size of 800 × 600. A widget's own component is
// named "<widget>_root".
constexpr const char* kComponents = R"(
  <component>
    <name>okbutton</name>
    <width>120</width>
    <height>32</height>
    <tag>7</tag>
    <caption>OK</caption>
    <hint>Press it</hint>
    <event><name>create</name><node><mesh width="120" height="32"/>
      <position><x>-100</x><y>60</y><z>-1</z></position></node></event>
  </component>
  <component>
    <name>label</name>
    <cursor>0</cursor>
    <event><name>create</name><node><position><x>0</x><y>0</y><z>-1</z></position></node></event>
  </component>
  <component><name>passwordholder</name>
    <editbox name="password" maskingchar="*" width="200"/>
  </component>
  <component><name>loginholder</name>
    <editbox name="login" width="200"/>
  </component>
  <component><name>nickholder</name>
    <grid name="nicklist" width="200" height="100" cellwidth="200" cellheight="20" selectable="1"/>
  </component>
  <component><name>chatholder</name>
    <list name="chat" width="200" height="60" lineheight="20"><item>one</item><item>two</item></list>
  </component>)";

class ComponentDump : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The builders must be known before the layout is loaded, or its editbox, grid and list
    // elements would give no widgets.
    GUIEditBox::Register();
    GUIGrid::Register();
    GUIList::Register();
    LoadText(Layout(kComponents));
    ASSERT_TRUE(loaded);
    // The dump reads the manager's stack and not the fixture's screen, so an unpushed screen would
    // not appear in it.
    GUIManager::Instance().PushScreen(screen, 0, true);
    // Lets the pushed screen run before it is dumped; tests that change widgets idle again for the
    // same reason.
    script->Idle(1);
  }

  // Takes a new dump on each call, with frame 42 and time 1234 to be found again in the header. If
  // the text does not parse, the failure shows it, and an empty value is returned so that the
  // optional is not read while it holds nothing.
  JsonValue Dump() {
    const std::string text = qlx::ComponentDump::DumpStack(42, 1234);
    std::optional<JsonValue> value = JsonValue::Parse(text);
    EXPECT_TRUE(value) << text;
    return value ? *value : JsonValue();
  }

  // The component of that name in the dump's first screen, depth first.
  static const JsonValue* FindIn(const JsonValue& component, const std::string& name) {
    // The component itself is compared before its children, so if a name occurs twice on one
    // branch the outer component wins.
    if (component["name"].AsString() == name) return &component;
    for (const JsonValue& child : component["children"].Items()) {
      if (const JsonValue* found = FindIn(child, name)) return found;
    }
    return nullptr;
  }
  // The result refers into the given dump, so the caller must keep that dump in a variable for as
  // long as it uses the component. An unknown name fails the test and gives a null value with
  // static lifetime, which keeps the reference valid.
  const JsonValue& Named(const JsonValue& dump, const std::string& name) {
    static const JsonValue kNull;
    const JsonValue* found = FindIn(dump["screens"][0]["root"], name);
    EXPECT_NE(found, nullptr) << name;
    return found != nullptr ? *found : kNull;
  }
};

TEST_F(ComponentDump, WritesTheStackAndEachComponentWithItsKeysInOrder) {
  const JsonValue dump = Dump();
  // The keys come back in the order they were written, so this pins the order as well as the set.
  EXPECT_EQ(dump.Keys(), (std::vector<std::string>{"frame", "time_ms", "window", "stack", "screens"}));
  EXPECT_EQ(dump["frame"].AsInt(), 42);
  EXPECT_EQ(dump["time_ms"].AsInt(), 1234);
  ASSERT_EQ(dump["window"].Size(), 2u);
  EXPECT_EQ(dump["window"][0].AsInt(), 800);
  EXPECT_EQ(dump["window"][1].AsInt(), 600);
  ASSERT_EQ(dump["stack"].Size(), 1u);
  EXPECT_EQ(dump["stack"][0].AsString(), "t");
  ASSERT_EQ(dump["screens"].Size(), 1u);
  const JsonValue& entry = dump["screens"][0];
  EXPECT_EQ(entry.Keys(), (std::vector<std::string>{"name", "serial", "top", "input", "modal", "root"}));
  EXPECT_EQ(entry["name"].AsString(), "t");
  EXPECT_EQ(entry["serial"].AsInt(), screen->GetSerial());
  // As the one screen on the stack, it is both the top one and the one that takes input.
  EXPECT_TRUE(entry["top"].AsBool());
  EXPECT_TRUE(entry["input"].AsBool());
  EXPECT_FALSE(entry["modal"].AsBool());

  const JsonValue& button = Named(dump, "okbutton");
  EXPECT_EQ(button.Keys(),
            (std::vector<std::string>{"name", "tag", "visible", "shown", "enabled", "active", "caption",
                                      "text", "hint", "cursor", "rect", "widget", "children"}));
  EXPECT_EQ(button["tag"].AsInt(), 7);
  EXPECT_TRUE(button["visible"].AsBool());
  EXPECT_TRUE(button["shown"].AsBool());
  EXPECT_TRUE(button["enabled"].AsBool());
  EXPECT_FALSE(button["active"].AsBool());
  EXPECT_EQ(button["caption"].AsString(), "OK");
  EXPECT_EQ(button["hint"].AsString(), "Press it");
  // The layout sets no cursor for this button, so 1 is the default; the label asks for 0
  // explicitly.
  EXPECT_EQ(button["cursor"].AsInt(), 1);
  // A component without a widget still has the key, with null as its value, so the list of keys is
  // the same for all components.
  EXPECT_TRUE(button["widget"].IsNull());
  EXPECT_EQ(button["children"].Size(), 0u);
}

TEST_F(ComponentDump, GivesRectanglesInWindowPixelsFromTheTopLeftAndNoneWithoutASize) {
  const JsonValue dump = Dump();
  // Centre (-100, 60) around the window's centre (400, 300): left 400 - 100 - 60, top 300 + 60 - 16.
  const JsonValue& rect = Named(dump, "okbutton")["rect"];
  ASSERT_EQ(rect.Size(), 4u);
  EXPECT_EQ(rect[0].AsInt(), 240);
  EXPECT_EQ(rect[1].AsInt(), 344);
  EXPECT_EQ(rect[2].AsInt(), 120);
  EXPECT_EQ(rect[3].AsInt(), 32);
  // The layout gives the label a position but no width or height, and that is written as null and
  // not as an empty rectangle.
  EXPECT_TRUE(Named(dump, "label")["rect"].IsNull());
  EXPECT_EQ(qlx::ComponentDump::WindowRect(*Find("okbutton")), (qlx::ComponentDump::Rect{240, 344, 120, 32}));
  Find("okbutton")->SetVisible(false);
  script->Idle(1);
  // The earlier dump is a parsed snapshot that does not follow the component, so the change needs
  // a new one.
  const JsonValue hidden = Dump();
  EXPECT_FALSE(Named(hidden, "okbutton")["visible"].AsBool());
  EXPECT_FALSE(Named(hidden, "okbutton")["shown"].AsBool());
}

TEST_F(ComponentDump, EscapesCaptionsAndTurnsLoneSurrogatesIntoReplacementCharacters) {
  // 0xD800 is the first half of a surrogate pair, and "!" is not a second half. It has no valid
  // UTF-8 form, so U+FFFD, the bytes EF BF BD, takes its place and the "!" is kept.
  Find("label")->SetCaption(u"say \"hi\"\\\n\t\xD800!");
  const JsonValue dump = Dump();
  EXPECT_EQ(Named(dump, "label")["caption"].AsString(), "say \"hi\"\\\n\t\xEF\xBF\xBD!");
  // Parsing undoes the escapes, so the raw text is searched too: the quotes, backslash, newline
  // and tab must appear as escapes, while the replacement character stays as plain UTF-8 bytes.
  const std::string text = qlx::ComponentDump::DumpStack(0, 0);
  // The expected text is in three pieces because a raw string literal would keep \xEF as four
  // characters and not turn it into a byte.
  EXPECT_NE(text.find(R"("caption":"say \"hi\"\\\n\t)"
                      "\xEF\xBF\xBD"
                      R"(!")"),
            std::string::npos);
}

TEST_F(ComponentDump, AMaskedBoxShowsItsLengthButNeverItsText) {
  // The lookup returns the base type, hence the cast; a missing widget or one of another kind
  // gives null and stops the test at the assertion below.
  auto password = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("password", nullptr));
  auto login = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("login", nullptr));
  ASSERT_TRUE(password && login);
  // The maskingchar attribute in the layout is what makes this box masked; the login box has none
  // and shows its text.
  password->SetText(u"Pa55-fixture");
  login->SetText(u"tester01");
  script->Idle(1);
  const std::string text = qlx::ComponentDump::DumpStack(1, 1);
  // The complete text is searched, not just the widget entry, because the characters could also
  // slip out as the caption or text of some component.
  EXPECT_EQ(text.find("Pa55"), std::string::npos);
  const JsonValue dump = Dump();
  const JsonValue& masked = Named(dump, "password_root")["widget"];
  // A masked box has the key "masked" where a plain one has "text", so a reader can tell the two
  // apart by the keys alone.
  EXPECT_EQ(masked.Keys(), (std::vector<std::string>{"kind", "masked", "length", "focus", "mode"}));
  EXPECT_EQ(masked["kind"].AsString(), "editbox");
  EXPECT_TRUE(masked["masked"].AsBool());
  // The length is that of the text set above, 12 characters, and it is written although the text
  // is withheld.
  EXPECT_EQ(masked["length"].AsInt(), 12);
  const JsonValue& plain = Named(dump, "login_root")["widget"];
  EXPECT_EQ(plain.Keys(), (std::vector<std::string>{"kind", "text", "length", "focus", "mode"}));
  EXPECT_EQ(plain["text"].AsString(), "tester01");
  EXPECT_EQ(plain["length"].AsInt(), 8);
  EXPECT_EQ(plain["mode"].AsInt(), GUIEditBox::kModeEditable);
}

TEST_F(ComponentDump, GridsListTheTextsTheirRowsWereBuiltFromAndListsTheirLines) {
  auto grid = DynamicPointerCast<GUIGrid>(screen->FindBaseObject("nicklist", nullptr));
  ASSERT_TRUE(grid);
  // The second argument comes back in the dump as the item's hint and the third as its value.
  auto alpha = MakeIntrusive<GUIGridItem>(nullptr, u"first", 11);
  // The part in braces is markup for the grid and not part of the shown text, so the dump gives
  // just "Alpha1".
  alpha->SetText(u"#{^170}Alpha1");
  auto bravo = MakeIntrusive<GUIGridItem>(nullptr, u"", 12);
  bravo->SetText(u"Bravo2");
  grid->AddItem(alpha);
  grid->AddItem(bravo);
  // Items keep the order in which they were added, so index 1 is bravo.
  grid->GetItem(1)->SetEnabled(false);
  grid->Select(0);
  script->Idle(1);
  const JsonValue dump = Dump();
  const JsonValue& widget = Named(dump, "nicklist_root")["widget"];
  EXPECT_EQ(widget.Keys(), (std::vector<std::string>{"kind", "items", "selected", "first"}));
  EXPECT_EQ(widget["kind"].AsString(), "grid");
  ASSERT_EQ(widget["items"].Size(), 2u);
  EXPECT_EQ(widget["items"][0].Keys(), (std::vector<std::string>{"text", "hint", "value", "enabled"}));
  EXPECT_EQ(widget["items"][0]["text"].AsString(), "Alpha1");
  EXPECT_EQ(widget["items"][0]["hint"].AsString(), "first");
  EXPECT_EQ(widget["items"][0]["value"].AsInt(), 11);
  EXPECT_TRUE(widget["items"][0]["enabled"].AsBool());
  EXPECT_EQ(widget["items"][1]["text"].AsString(), "Bravo2");
  EXPECT_FALSE(widget["items"][1]["enabled"].AsBool());
  EXPECT_EQ(widget["selected"].AsInt(), 0);
  // A height of 100 with cells of 20 has room for five rows, so two items need no scrolling and
  // the first row shown is 0.
  EXPECT_EQ(widget["first"].AsInt(), 0);

  const JsonValue& list = Named(dump, "chat_root")["widget"];
  // A list has no selection and no per-item data in the dump: its lines are plain strings, in the
  // order of the layout's item elements.
  EXPECT_EQ(list.Keys(), (std::vector<std::string>{"kind", "lines", "first"}));
  ASSERT_EQ(list["lines"].Size(), 2u);
  EXPECT_EQ(list["lines"][0].AsString(), "one");
  EXPECT_EQ(list["lines"][1].AsString(), "two");
}

}  // namespace
}  // namespace qlx::test::component_dump_test
