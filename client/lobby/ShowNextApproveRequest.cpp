/*
 * Turns queued player requests into approval dialogs, one at a time, or answers them without a
 * dialog when their kind is unknown or their sender is ignored. The request is peeked first, and a
 * false return means no answer was sent from here. A trade dialog already on screen can also be
 * cancelled from outside.
 */
#include "client/lobby/ShowNextApproveRequest.h"

#include "client/lobby/ApproveScreen.h"
#include "client/lobby/LocationScreen.h"
#include "client/lobby/PlayerRequestQueue.h"
#include "client/net/GameClient.h"
#include "client/settings/UserConfig.h"
#include "engine/core/log/LogLine.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/PlayerRequest.h"

namespace qlx {

namespace {

constexpr size_t kApproveIgnoreRequestFlag = 5;

}  // namespace

bool ShowNextApproveRequest() {
  GameClient& client = GameClient::Instance();
  PlayerRequestQueue& queue = PlayerRequestQueue::Instance();
  GUIManager& manager = GUIManager::Instance();
  if (client.IsPaused() || !queue.HasRequests() || manager.FindScreen(ApproveScreen::kName) ||
      client.IsBusy())
    return false;
  const IntrusivePtr<PlayerRequest> request = queue.PeekNext();
  if (!request) return false;
  // This check comes before the ignore and trade rules, so those only see known kinds.
  if (request->kind >= static_cast<uint32_t>(PlayerRequestQueue::kKindCount)) {
    LogLine(LogLevel::Warning) << "ShowNextApproveRequest: request " << request->id << " of unknown kind "
                               << request->kind << " cancelled";
    queue.Answer(request->id, PlayerRequestQueue::kAnswerCancelled);
    return true;
  }
  // Being on the ignore list is not enough: the user's setting must also be on, otherwise the
  // dialog is shown as usual.
  if (client.IsInPlayerList(GameClient::kIgnoreList, request->senderNick) &&
      UserConfig::Instance().GetSettings().ignoreFlags[kApproveIgnoreRequestFlag]) {
    queue.Answer(request->id, PlayerRequestQueue::kAnswerDeclined);
    return true;
  }
  const IntrusivePtr<Screen> top = manager.GetTopScreen();
  if (!top || !top->IsGuiScreen()) return false;
  // A trade needs the location screen to be the only one in the list; with one more screen open
  // the size is 2 and the request waits. Other kinds need just a GUI screen on top.
  if (request->kind == static_cast<uint32_t>(PlayerRequestQueue::kKindTrade) &&
      (manager.GetScreenList().size() != 1 || top->GetName() != LocationScreen::kName))
    return false;
  const auto dialog = MakeIntrusive<ApproveScreen>(request);
  // A dialog without its layout has already cancelled the request.
  if (dialog->IsLoaded()) manager.PushScreen(dialog, 0, true);
  return true;
}

bool CancelShownTradeRequest() {
  const IntrusivePtr<Screen> open = GUIManager::Instance().FindScreen(ApproveScreen::kName);
  // The cast gives null for a null pointer too, so one test covers a dialog that is not open.
  auto* dialog = dynamic_cast<ApproveScreen*>(open.get());
  if (dialog == nullptr || !dialog->GetRequest() ||
      dialog->GetRequest()->kind != static_cast<uint32_t>(PlayerRequestQueue::kKindTrade))
    return false;
  return dialog->AnswerAndClose(PlayerRequestQueue::kAnswerCancelled);
}

}  // namespace qlx
