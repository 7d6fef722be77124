/*
 * Checks the screen port in two settings: with no screens installed a popup request has no effect,
 * and with FakeScreens installed it becomes a line of text in calls plus a kept callback. Both
 * tests pass CountRun, which raises a shared counter, and SetUp sets that counter back to zero
 * before each test.
 */
#include "client/net/ScreenPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "tests/client/net/FakeScreens.h"

namespace qlx::test::screen_port_test {
namespace {

int32_t& Runs() {
  static int32_t runs = 0;
  return runs;
}
void CountRun(const IntrusivePtr<GUIScreen>&) { ++Runs(); }

class ScreenPortTest : public testing::Test {
 protected:
  void SetUp() override { Runs() = 0; }
};

using ScreenPort = ScreenPortTest;

TEST_F(ScreenPort, TheNullPortShowsNoPopupAndRunsNoCallback) {
  // A real callback is passed both times, so a port that ran it would leave Runs() at 1 or 2.
  ScreenPortRegistry::Get().ShowInfoPopup(u"Saved", 1, &CountRun);
  ScreenPortRegistry::Get().ShowQuestionPopup(u"Leave?", "LobbyScreen", &CountRun);
  EXPECT_EQ(GUIManager::Peek(), nullptr);
  EXPECT_EQ(Runs(), 0);
}

TEST_F(ScreenPort, FakeScreensRecordThePopupsAndKeepTheirCallbacks) {
  const std::shared_ptr<FakeScreens> screens = FakeScreens::Install();
  ScreenPortRegistry::Get().ShowInfoPopup(u"Item sold", 0, &CountRun);
  ScreenPortRegistry::Get().ShowQuestionPopup(u"Leave the clan?", "ClanScreen", nullptr);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"ShowInfoPopup(Item sold, 0)",
                                                      "ShowQuestionPopup(Leave the clan?, ClanScreen)"}));
  // The kept pointer equals the one passed in, and the counter at zero shows that recording a
  // popup does not run its callback.
  EXPECT_EQ(screens->infoClosed, &CountRun);
  EXPECT_EQ(screens->questionYes, nullptr);
  EXPECT_EQ(Runs(), 0);
}

}  // namespace
}  // namespace qlx::test::screen_port_test
