/*
 * Builds prize notifications for the reward tests and reads the opened popups back by component
 * name. A test makes a prize, pushes it directly or through the queue, then asks for captions and
 * visibility. The queue is reached through a singleton and outlives a test, so it is emptied on
 * both sides of one.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/net/GameClient.h"
#include "client/net/PrizeNotifyQueue.h"
#include "client/social/rewards/RewardScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/PrizeNotify.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/game/model/SampleLanguage.h"

namespace qlx::test {

// Reward popups on the real stack with the sample layouts and language; the prize queue starts empty.
class RewardFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    UseSampleLanguage();
    PrizeNotifyQueue::Instance().Clear();
  }
  void TearDown() override {
    PrizeNotifyQueue::Instance().Clear();
    PopupFixture::TearDown();
  }

  static IntrusivePtr<PrizeNotify> Prize(int32_t source, int32_t id = 0, int32_t value = 0) {
    return MakeIntrusive<PrizeNotify>(source, id, value);
  }
  static IntrusivePtr<PrizeNotify> Money(int32_t source, int32_t money) {
    IntrusivePtr<PrizeNotify> prize = Prize(source);
    prize->money = money;
    return prize;
  }
  static IntrusivePtr<RewardScreen> TopReward() {
    // Null when the top screen is of another type, so callers assert the result before reading
    // from it.
    return DynamicPointerCast<RewardScreen>(GUIManager::Instance().GetTopScreen());
  }
  static std::string CaptionOf(const IntrusivePtr<GUIScreen>& screen, const std::string& name) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    // The marker tells an absent component from one whose caption is empty.
    return component ? WideToUtf8(component->GetCaption()) : std::string("<missing>");
  }
  static bool Shown(const IntrusivePtr<GUIScreen>& screen, const std::string& name) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    // An absent component counts as not shown, so a false result does not prove that it exists.
    return component && component->IsVisible();
  }
};

}  // namespace qlx::test
