/*
 * Exercises the widget base class through Slider, a minimal subclass: ownership, detaching, lookup
 * by name, forwarding of events and building from layout elements. Make links a widget to its host
 * component, to a root component below that host and to the screen's widget list, which are the
 * links the lookups and detaching work on. Events sent to the root come back to Slider's static
 * handler, which stores them in a shared list that SetUp empties.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/WidgetFactory.h"
#include "engine/gui/component/WidgetHandler.h"
#include "tests/engine/gui/GuiFixture.h"

namespace qlx::test::widget_base_test {
namespace {

class Slider : public GUIBaseObject {
 public:
  int32_t GetKind() const override { return kKindScrollBar; }
  void SetActive(bool active) override { active_ = active; }
  bool IsActive() const override { return active_; }

  struct Seen {
    int32_t event;
    std::string sender;
    int32_t x;
  };
  // WidgetHandler forwards to this function. It is static, so it records into the shared list and
  // not into a particular widget.
  static void HandleWidgetEvent(int32_t event, const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t) {
    seen.push_back({event, sender->GetName(), x});
  }
  static inline std::vector<Seen> seen;

 private:
  bool active_ = false;
};

class WidgetBase : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    Slider::seen.clear();
    LoadFile();
    ASSERT_TRUE(loaded);
  }

  // A widget owned by the component, its root a code-built child of it.
  IntrusivePtr<Slider> Make(const std::string& name, const std::string& owner) {
    IntrusivePtr<GUIComponent> host = Find(owner);
    auto widget = MakeIntrusive<Slider>();
    widget->SetName(name);
    widget->SetOwner(host.get());
    auto root = MakeIntrusive<GUIComponent>(host.get(), nullptr, 0);
    root->SetName(name + "_root");
    // The link goes both ways: SetWidget lets an event on the root find its widget, and SetRoot
    // lets the widget find its component.
    root->SetWidget(widget.get());
    widget->SetRoot(root);
    // Name lookups search the screen's list, so a widget that is not added here would not be
    // found.
    screen->AddWidget(widget);
    return widget;
  }
};

TEST_F(WidgetBase, Defaults) {
  auto widget = MakeIntrusive<Slider>();
  EXPECT_FALSE(widget->GetOwner());
  EXPECT_FALSE(widget->GetScreen());
  EXPECT_FALSE(widget->GetRoot());
  EXPECT_EQ(widget->GetUserValue(), 0);
  EXPECT_EQ(widget->GetHint(), u"");
  EXPECT_FALSE(widget->IsVisible());
  EXPECT_EQ(widget->GetPosition().x, 0.0f);
  // The value does not fit in 32 bits, so storing it in a narrower type would show.
  widget->SetUserValue(-5000000000LL);
  widget->SetHint(u"tip");
  EXPECT_EQ(widget->GetUserValue(), -5000000000LL);
  EXPECT_EQ(widget->GetHint(), u"tip");
  // Detaching must also cope with a widget that has no owner, screen or root.
  widget->Detach();
}

TEST_F(WidgetBase, DetachLeavesTheListAndTheTree) {
  IntrusivePtr<Slider> widget = Make("slider", "frame");
  // Held here so that the root can still be examined after the tree has let go of it.
  IntrusivePtr<GUIComponent> root = widget->GetRoot();
  widget->Detach();
  EXPECT_TRUE(screen->GetWidgets().empty());
  EXPECT_FALSE(Find("frame")->FindComponent("slider_root", false));
  // Detach takes the root out of the frame's children but leaves its parent pointer set, so a
  // parent alone does not prove that a component is still in the tree.
  EXPECT_EQ(root->GetParent(), Find("frame").get());
}

TEST_F(WidgetBase, DetachWidgetsOfTakesOnlyTheOwnersWidgets) {
  Make("a", "frame");
  Make("b", "okbutton");
  Make("c", "frame");
  // Compares the owner itself, not its ancestors: b stays because its owner is okbutton, even
  // though that lies below frame.
  screen->DetachWidgetsOf(Find("frame").get());
  ASSERT_EQ(screen->GetWidgets().size(), 1u);
  EXPECT_EQ(screen->GetWidgets()[0]->GetName(), "b");
}

TEST_F(WidgetBase, GetBaseObjectByWidgetNameThenOwnerNameWithinTheAncestor) {
  IntrusivePtr<Slider> a = Make("okbutton", "frame");
  IntrusivePtr<Slider> b = Make("b", "okbutton");
  IntrusivePtr<Slider> c = Make("c", "layered");
  // Both a and b qualify, a by its own name and b by the name of its owner. The widget name is
  // tried first, so a wins.
  EXPECT_EQ(screen->GetBaseObject("okbutton"), a);
  EXPECT_EQ(screen->GetBaseObject("b"), b);
  // No widget is called layered, so the owner's name decides and c is found.
  EXPECT_EQ(screen->GetBaseObject("layered"), c);
  // An ancestor narrows the search to widgets at or below it. Layered qualifies for c, and so does
  // c's own root, but frame does not, and that miss is logged like an unknown name.
  EXPECT_EQ(screen->GetBaseObject("c", Find("layered").get()), c);
  EXPECT_EQ(screen->GetBaseObject("c", c->GetRoot().get()), c);
  EXPECT_FALSE(screen->GetBaseObject("c", Find("frame").get()));
  EXPECT_FALSE(screen->GetBaseObject("nothing"));
  EXPECT_EQ(Logged("GUIBaseObject not found: nothing"), 1u);
  EXPECT_EQ(Logged("GUIBaseObject not found: c"), 1u);
  // FindBaseObject is the quiet lookup: it misses as well, but the count of log lines stays at 1.
  EXPECT_FALSE(screen->FindBaseObject("nothing", nullptr));
  EXPECT_EQ(Logged("GUIBaseObject not found: nothing"), 1u);
}

TEST_F(WidgetBase, AnyWidgetActive) {
  IntrusivePtr<Slider> a = Make("a", "frame");
  Make("b", "frame");
  EXPECT_FALSE(screen->IsAnyWidgetActive());
  a->SetActive(true);
  EXPECT_TRUE(screen->IsAnyWidgetActive());
}

TEST_F(WidgetBase, HandlerTemplateHandsTheEventToTheWidgetBody) {
  IntrusivePtr<Slider> widget = Make("slider", "frame");
  IntrusivePtr<GUIComponent> root = widget->GetRoot();
  // The event number is a template argument, so a single widget body can serve several events and
  // receives the number as its first parameter.
  root->SetHandler(kEventClick, &WidgetHandler<Slider, kEventClick>);
  root->SetHandler(kEventMouseIn, &WidgetHandler<Slider, kEventMouseIn>);
  root->HandleEvent(kEventMouseIn, 12, 0);
  root->FireClick(true);
  ASSERT_EQ(Slider::seen.size(), 2u);
  EXPECT_EQ(Slider::seen[0].event, kEventMouseIn);
  EXPECT_EQ(Slider::seen[0].sender, "slider_root");
  EXPECT_EQ(Slider::seen[0].x, 12);
  EXPECT_EQ(Slider::seen[1].event, kEventClick);
  EXPECT_EQ(root->GetWidget(), widget.get());
}

// A layout's "slider" element builds a slider once the slider registers itself.
IntrusivePtr<GUIBaseObject> BuildSlider(GUIComponent& owner, const IntrusivePtr<XMLElement>& element) {
  auto widget = MakeIntrusive<Slider>();
  widget->SetName(element->GetAttribute("name"));
  widget->SetOwner(&owner);
  // The builder has to put the widget on the screen itself; returning it is not what makes the
  // lookups find it.
  owner.GetHost()->AddWidget(widget);
  return widget;
}

TEST_F(WidgetBase, WidgetElementsBuildWhatTheFactoryKnows) {
  const std::string layout = Layout(R"(<component><name>holder</name><slider name="s"/></component>)");
  LoadText(layout);
  EXPECT_TRUE(screen->GetWidgets().empty());
  // Has to come after the first load: the factory is a shared instance, and the same layout text
  // is meant to give no widget before this call and one after it.
  WidgetFactory::Instance().Register("slider", &BuildSlider);
  LoadText(layout);
  ASSERT_EQ(screen->GetWidgets().size(), 1u);
  EXPECT_EQ(screen->GetBaseObject("s")->GetOwner(), Find("holder").get());
  EXPECT_EQ(screen->GetBaseObject("holder")->GetKind(), GUIBaseObject::kKindScrollBar);
}

}  // namespace
}  // namespace qlx::test::widget_base_test
