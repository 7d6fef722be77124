#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridDefaults.h"
#include "engine/gui/widget/GUIList.h"
#include "tests/engine/gui/ScreenFixture.h"

namespace qlx::test {

// Lists and grids read from inline elements of one component named "holder", or pushed on the real stack
// with the sample screen "/-gui/test/lists.xml". Callbacks installed with Recorder<E> log (event, index)
// pairs in order. The grid defaults are put back after each test.
class ListGridFixture : public ScreenFixture {
 protected:
  static constexpr const char* kLists = "/-gui/test/lists.xml";

  void SetUp() override {
    ScreenFixture::SetUp();
    defaults_ = GUIGridDefaults::Instance();
    Calls().clear();
  }

  void TearDown() override {
    GUIGridDefaults::Instance() = defaults_;
    Calls().clear();
    ScreenFixture::TearDown();
  }

  // The widget named "w" of a holder component with the element inside.
  template <typename W>
  IntrusivePtr<W> Widget(std::string_view element) {
    LoadText(Layout(std::string("<component><name>holder</name>") + std::string(element) + "</component>"));
    if (!loaded) return nullptr;
    return DynamicPointerCast<W>(screen->FindBaseObject("w", nullptr));
  }
  IntrusivePtr<GUIList> List(std::string_view attributes, std::string_view children = "") {
    return Widget<GUIList>(std::string(R"(<list name="w" )") + std::string(attributes) + ">" +
                           std::string(children) + "</list>");
  }
  IntrusivePtr<GUIGrid> Grid(std::string_view attributes, std::string_view children = "") {
    return Widget<GUIGrid>(std::string(R"(<grid name="w" )") + std::string(attributes) + ">" +
                           std::string(children) + "</grid>");
  }
  // The holder of the last inline layout.
  GUIComponent& Holder() const { return *Find("holder"); }

  template <typename W>
  static IntrusivePtr<W> On(const IntrusivePtr<TestScreen>& pushed, const std::string& name) {
    return DynamicPointerCast<W>(pushed->FindBaseObject(name, nullptr));
  }

  using Call = std::pair<int32_t, int32_t>;
  static std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
  }
  static std::vector<Call> TakeCalls() { return std::exchange(Calls(), {}); }
  template <int32_t E, typename W>
  static void Recorder(const IntrusivePtr<W>&, int32_t index) {
    Calls().emplace_back(E, index);
  }

 private:
  GUIGridDefaults defaults_;
};

}  // namespace qlx::test
