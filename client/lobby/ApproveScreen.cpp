/*
 * Shows one request from another player and passes the answer to PlayerRequestQueue. The
 * constructor loads the layout, fills in the text and points the three buttons at OnApproveButton.
 * From then on Update runs the input block and the expiry. Answers meet in AnswerAndClose, which
 * empties request_ first, so the destructor cancels only a request that is still held. Accepting a
 * money request takes a detour through a confirmation popup, whose callbacks find the dialog again
 * by its name.
 */
#include "client/lobby/ApproveScreen.h"

#include <array>
#include <string_view>

#include "client/lobby/PlayerRequestQueue.h"
#include "client/net/GameClient.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/InputBlockAreas.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/PlayerRequest.h"

namespace qlx {

namespace {

// Indexed by request kind, like the icon and argument tables below, so the three must keep the
// same order. A missing entry still compiles and leaves an empty text at the end.
constexpr std::array<std::u16string_view, PlayerRequestQueue::kKindCount> kApproveRequestTexts = {
    u"$hierarchy.msg.friendlist_invite",  u"$hierarchy.msg.clan_invite",
    u"$hierarchy.msg.trade_invite",       u"$hierarchy.msg.clanleader_change",
    u"$hierarchy.msg.givemoney_request",  u"$hierarchy.diplomacy.request_alliance",
    u"$hierarchy.diplomacy.request_peace"};
constexpr std::array<std::u16string_view, PlayerRequestQueue::kKindCount> kApproveRequestIcons = {
    u"#{friendplayer}", u"#{clanplayer}", u"#{btn_change}", u"#{clanleader}", u"#{ec}", u"", u""};
// In the order of ApproveScreen::Button, because the constructor stores them by index and Update
// takes buttons_[kCancel] as the cancel button.
constexpr std::array<const char*, 3> kApproveButtonNames = {"cancelbutton", "nobutton", "yesbutton"};
constexpr int32_t kApprovePopupFont = 1;

// What the kind's message is formatted with.
enum class ApproveArguments { kNick, kNickClan, kClan };
constexpr std::array<ApproveArguments, PlayerRequestQueue::kKindCount> kApproveArguments = {
    ApproveArguments::kNick,     ApproveArguments::kNickClan, ApproveArguments::kNick,
    ApproveArguments::kNickClan, ApproveArguments::kNick,     ApproveArguments::kClan,
    ApproveArguments::kClan};

// The unsigned compare also rejects a negative value converted to uint32_t. It must pass before a
// kind indexes one of the tables.
bool IsApproveKind(uint32_t kind) { return kind < static_cast<uint32_t>(PlayerRequestQueue::kKindCount); }

// The player's nick as shown: widened, with no markup of its own.
std::u16string ApproveNickOf(const PlayerRequest& request) {
  return StripAllMarkup(WidenString(request.senderNick));
}

// The request's argument serves as the clan id, cut to 16 bits: 0x10005 looks up clan 5. Without
// the tag block or a matching tag the name is empty, and the message is still formatted.
std::u16string ApproveClanOf(const PlayerRequest& request) {
  const IntrusivePtr<ClanTagBlock>& tags = GameClient::Instance().GetClanTags();
  const IntrusivePtr<ClanTag> tag = tags ? tags->Find(static_cast<uint16_t>(request.argument)) : nullptr;
  return tag ? tag->GetDisplayName() : std::u16string();
}

IntrusivePtr<ApproveScreen> FindApproveScreen() {
  return IntrusivePtr<ApproveScreen>(
      dynamic_cast<ApproveScreen*>(GUIManager::Instance().FindScreen(ApproveScreen::kName).get()));
}

// The popup callbacks receive the popup, not the dialog, hence the search by name. When the dialog
// has already gone, for instance after its request expired, the choice has no effect.
void AnswerShownRequest(int32_t answer) {
  if (const IntrusivePtr<ApproveScreen> dialog = FindApproveScreen()) dialog->AnswerAndClose(answer);
}

}  // namespace

std::u16string ApproveRequestText(uint32_t kind) {
  return IsApproveKind(kind) ? std::u16string(kApproveRequestTexts[kind]) : std::u16string();
}

std::u16string ApproveRequestIcon(uint32_t kind) {
  return IsApproveKind(kind) ? std::u16string(kApproveRequestIcons[kind]) : std::u16string();
}

ApproveScreen::ApproveScreen(const IntrusivePtr<PlayerRequest>& request, const std::string& layout)
    : request_(request) {
  SetName(kName);
  if (!request_) return;
  if (!Load(layout)) {
    LogLine(LogLevel::Error) << "ApproveScreen::ApproveScreen: cannot load " << layout << ", request "
                             << request_->id << " cancelled";
    PlayerRequestQueue::Instance().Answer(request_->id, PlayerRequestQueue::kAnswerCancelled);
    // The request is already answered here; still holding it would make the destructor answer it
    // again.
    request_.reset();
    return;
  }
  // The layout names the screen; the stack knows the dialog by its own name.
  SetName(kName);
  SoundPlayerRegistry::Get().play(kSound);
  if (!Core::Instance().IsActive()) GameClient::Instance().SetWindowAttention(true);
  Fill();
  for (size_t i = 0; i < kApproveButtonNames.size(); ++i) {
    buttons_[i] = GetComponent(kApproveButtonNames[i]);
    if (buttons_[i]) buttons_[i]->SetHandler(kEventClick, &OnApproveButton);
  }
  // Blocks from the start, without waiting for the first Update to find the dialog on top.
  SetInputBlock(true);
}

ApproveScreen::~ApproveScreen() {
  // Still unanswered (the stack was cleared): cancelled while the request is listed.
  if (request_) PlayerRequestQueue::Instance().Answer(request_->id, PlayerRequestQueue::kAnswerCancelled);
}

// Only the message key is localized; nick and clan name go in afterwards as arguments, so their
// text is not looked up as a key. An unknown kind gives an empty message and an empty caption.
void ApproveScreen::Fill() {
  const uint32_t kind = request_->kind;
  std::u16string message;
  if (IsApproveKind(kind)) {
    const std::u16string format = Localize(ApproveRequestText(kind));
    const std::u16string nick = ApproveNickOf(*request_);
    switch (kApproveArguments[kind]) {
      case ApproveArguments::kNick:
        message = FormatText(format, {nick});
        break;
      case ApproveArguments::kNickClan:
        message = FormatText(format, {nick, ApproveClanOf(*request_)});
        break;
      case ApproveArguments::kClan:
        message = FormatText(format, {ApproveClanOf(*request_)});
        break;
    }
  }
  if (const IntrusivePtr<GUIComponent> text = GetComponent("messagetext")) text->SetCaptionText(message);
  if (const IntrusivePtr<GUIComponent> caption = GetComponent("captiontext"))
    caption->SetCaptionText(ApproveRequestIcon(kind));
}

void ApproveScreen::SetInputBlock(bool on) {
  // Update calls this with the current state each time, so only a change may add or remove the
  // area; otherwise areas would be added again and again.
  if (on == blocking_) return;
  blocking_ = on;
  if (on) {
    AddInputBlockArea(*this, Vector2f(-kHalfWidth, -kHalfHeight), Vector2f(kHalfWidth, kHalfHeight));
  } else {
    RemoveInputBlockAreas(*this);
  }
}

void ApproveScreen::Update() {
  GUIScreen::Update();
  if (!IsLoaded()) return;
  const bool top = IsTopBySerial();
  SetInputBlock(top);
  // Input is processed from here only while another screen is on top of the dialog.
  if (!top) GUIScreen::ProcessInput();
  // Expiry goes through the cancel button's click, so OnApproveButton answers with that button's
  // tag. The direct answer covers a layout that has no such button.
  if (request_ && request_->IsExpired()) {
    if (const IntrusivePtr<GUIComponent>& cancel = buttons_[kCancel]) {
      cancel->FireClick(true);
    } else {
      AnswerAndClose(PlayerRequestQueue::kAnswerCancelled);
    }
  }
}

void ApproveScreen::SetButtonsEnabled(bool enabled) {
  for (const IntrusivePtr<GUIComponent>& button : buttons_) {
    if (button) button->SetEnabled(enabled);
  }
}

bool ApproveScreen::AnswerAndClose(int32_t answer) {
  if (!request_) return false;
  // Moved out before anything is called: a nested call during Answer or Close, and later the
  // destructor, finds no request and cannot answer twice. The local pointer keeps the request
  // alive meanwhile.
  const IntrusivePtr<PlayerRequest> request = std::move(request_);
  PlayerRequestQueue::Instance().Answer(request->id, answer);
  if (IsLoaded()) Close(nullptr);
  return true;
}

void OnApproveButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  auto* dialog = sender ? dynamic_cast<ApproveScreen*>(sender->GetScreen()) : nullptr;
  // A click that arrives after the request was answered ends here.
  if (dialog == nullptr || !dialog->GetRequest()) return;
  const int32_t answer = static_cast<int32_t>(sender->GetTag());
  const PlayerRequest& request = *dialog->GetRequest();
  // Only the pair of accept and money needs the second question. Declining a money request, or
  // accepting a trade, answers at once.
  if (answer == PlayerRequestQueue::kAnswerAccepted &&
      request.kind == static_cast<uint32_t>(PlayerRequestQueue::kKindMoney)) {
    // Keeps the dialog from being answered by its own buttons while the popup asks. Nothing here
    // enables them again, since both yes and no close the dialog.
    dialog->SetButtonsEnabled(false);
    auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
    popup->SetMessage(FormatText(Localize(u"$hierarchy.msg.givemoney_request_big"), {ApproveNickOf(request)}),
                      kApprovePopupFont, 0);
    popup->SetYesCallback(&OnGiveMoneyConfirmed);
    popup->SetNoCallback(&OnGiveMoneyRefused);
    GUIManager::Instance().PushScreen(popup, 0, true);
    return;
  }
  dialog->AnswerAndClose(answer);
}

void OnGiveMoneyConfirmed(const IntrusivePtr<GUIScreen>&) {
  AnswerShownRequest(PlayerRequestQueue::kAnswerAccepted);
}

void OnGiveMoneyRefused(const IntrusivePtr<GUIScreen>&) {
  AnswerShownRequest(PlayerRequestQueue::kAnswerDeclined);
}

}  // namespace qlx
