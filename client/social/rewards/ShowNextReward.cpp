/*
 * Takes one queued prize per call and opens its popup, so a caller that wants the next prize shown
 * must call again.
 */
#include "client/social/rewards/ShowNextReward.h"

#include "client/net/PrizeNotifyQueue.h"
#include "client/social/rewards/RewardScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/PrizeNotify.h"

namespace qlx {

void ShowReward(const IntrusivePtr<PrizeNotify>& prize) {
  if (!prize) return;
  GUIManager::Instance().PushScreen(MakeIntrusive<RewardScreen>(prize), 0, true);
}

bool ShowNextReward() {
  const IntrusivePtr<PrizeNotify> prize = PrizeNotifyQueue::Instance().Pop();
  // Returning here keeps true meaning that a prize was really taken.
  if (!prize) return false;
  ShowReward(prize);
  return true;
}

}  // namespace qlx
