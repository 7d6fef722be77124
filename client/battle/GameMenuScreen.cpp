/*
 * Builds the battle menu from its layout and carries out what its buttons and switches ask for.
 * The constructor gathers facts from the battle session and lets the menu rules decide which
 * switches show. Clicks reach static handlers, which find the menu through the sender's screen.
 * Toggling the abort switch changes the player's own entry at once, but the server hears of it
 * when the menu is destroyed.
 */
#include "client/battle/GameMenuScreen.h"

#include <string>

#include "client/battle/BattleSession.h"
#include "client/battle/GameMenuMemory.h"
#include "client/battle/GameMenuRules.h"
#include "client/battle/MarkManager.h"
#include "client/lobby/OptionsScreen.h"
#include "client/net/GameClient.h"
#include "client/net/requests/GameRoomRequests.h"
#include "client/settings/UserConfig.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupPause.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/ModelTables.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr uint8_t kAbortVoteBit = 0x04;
constexpr char16_t kMenuGreyPrefix[] = u"#{!0x77000000}";
// The quit questions answer to the battle screen; without one they do nothing.
constexpr const char* kMenuQuestionOwner = "GameScreen";

int64_t MenuSystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// Returns a reference into the CheckBoxMarkups table, so callers copy it into a u16string before
// handing it on as a caption.
const std::u16string_view& CheckBoxOkTag(bool on) {
  return on ? CheckBoxMarkups[1].on : CheckBoxMarkups[1].off;
}

// Without a user config the marks count as shown.
bool ShowMarkSetting() {
  UserConfig* config = UserConfig::Peek();
  return config == nullptr || config->GetSettings().showMarkFlag;
}

void CloseSenderScreen(const IntrusivePtr<GUIComponent>& sender) {
  if (!sender) return;
  if (GUIScreen* screen = sender->GetScreen()) screen->Close(nullptr);
}

void LeaveFromQuestion(const IntrusivePtr<GUIScreen>&) { GameMenuScreen::Leave(); }

// Serves as the yes handler of the first quit question, so the second question appears once the
// first was accepted; its own yes then leaves the battle.
void AskQuitWarning2(const IntrusivePtr<GUIScreen>&) {
  ShowQuestionPopup(Localize(u"$hierarchy.Screen.Game.quitwarning2"), kMenuQuestionOwner, &LeaveFromQuestion);
}

void AskQuitWarning3(const IntrusivePtr<GUIScreen>&) {
  ShowQuestionPopup(Localize(u"$hierarchy.Screen.Game.quitwarning3"), kMenuQuestionOwner, &LeaveFromQuestion);
}

}  // namespace

GameMenuScreen::GameMenuScreen(const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "GameMenuScreen::GameMenuScreen: cannot load " << layout;
    return;
  }
  // Set again after loading so that the screen bears kName whatever the load did to the name.
  SetName(kName);
  BattleSession* session = BattleSession::Peek();
  // Without a session or turn manager the menu stays as loaded: no button gets a handler and
  // ownPlayerItem_ remains null, which the other methods check for.
  if (session == nullptr || !session->turnManager) return;

  const struct {
    const char* name;
    const char16_t* caption;
    GUIComponent::Handler handler;
  } buttons[] = {{"optionsbutton", u"#{btn_options} $hierarchy.Screen.Main.options", &OnOptions},
                 {"exitgamebutton", u"#{btn_exit} $hierarchy.quit", &OnExit},
                 {"cancelbutton", u"#{btn_cancel} $hierarchy.close", &OnCancel}};
  for (const auto& button : buttons) {
    const IntrusivePtr<GUIComponent> component = GetComponent(button.name);
    // A layout may lack a button; the others are still wired.
    if (!component) continue;
    component->SetCaptionText(Localize(button.caption));
    component->SetHandler(kEventClick, button.handler);
  }

  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  ownPlayerItem_ = own ? session->turnManager->FindPlayer(own->id) : nullptr;
  // Someone without an entry in the turn manager keeps the three buttons, but the switches are
  // neither looked up nor given a handler.
  if (!ownPlayerItem_) return;

  // The order must match kAbortSwitch = 0 and kMarkSwitch = 1, because these positions become the
  // tags that Toggle compares.
  switches_ = {GetComponent("abortswitch"), GetComponent("markswitch")};
  AbortSwitchFacts facts;
  // A null entry is passed on as status 0 and therefore counts as a player, not as a spectator.
  for (const IntrusivePtr<PlayerItem>& entry : session->turnManager->GetPlayers())
    facts.statuses.push_back(entry ? entry->status : 0);
  facts.ownSpectator = session->isSpectator;
  facts.gameType = session->gameParams.gameType;
  const int64_t now = MenuSystemNow();
  facts.sinceStartMs = now - session->battleStartTime;
  if (switches_[0]) switches_[0]->SetVisible(AbortSwitchShown(facts));
  if (switches_[1]) switches_[1]->SetVisible(MarkSwitchShown(facts.gameType));

  for (size_t i = 0; i < switches_.size(); ++i) {
    if (!switches_[i]) continue;
    switchBoxes_[i] = switches_[i]->FindComponent("switch", true);
    if (!switchBoxes_[i]) {
      LogLine(LogLevel::Warning) << "GameMenuScreen::GameMenuScreen: " << switches_[i]->GetName()
                                 << " has no switch";
      continue;
    }
    // The tag is how OnSwitch learns which of the two boxes was clicked, since both share one
    // handler.
    switchBoxes_[i]->SetTag(static_cast<int64_t>(i));
    switchBoxes_[i]->SetHandler(kEventClick, &OnSwitch);
  }
  // The lock is tested here, when the menu opens. A vote cast in this menu can still be flipped
  // back until it closes; the next menu opened within a minute shows the switch disabled and grey.
  if (AbortSwitchLocked(GameMenuMemory::Instance().lastAbortVoteTime, now) && switches_[0]) {
    switches_[0]->SetEnabled(false);
    switches_[0]->SetCaptionText(kMenuGreyPrefix + switches_[0]->GetCaption());
  }
  RefreshSwitches();
}

GameMenuScreen::~GameMenuScreen() {
  // After the battle's end the same request would set a ready state in the pre-game room.
  const BattleSession* session = BattleSession::Peek();
  // One request goes out however often the box was clicked. Two clicks bring the flag back to its
  // first value, yet switchUsed_ stays true and the flags are still sent.
  if (switchUsed_[0] && ownPlayerItem_ && session != nullptr && session->battleRunning)
    SendReadyState(ownPlayerItem_->battleFlags);
}

void GameMenuScreen::RefreshSwitches() {
  if (!ownPlayerItem_) return;
  if (switchBoxes_[0])
    switchBoxes_[0]->SetCaptionText(
        std::u16string(CheckBoxOkTag((ownPlayerItem_->battleFlags & kAbortVoteBit) != 0)));
  if (switchBoxes_[1]) switchBoxes_[1]->SetCaptionText(std::u16string(CheckBoxOkTag(ShowMarkSetting())));
}

void GameMenuScreen::Toggle(int32_t tag) {
  const BattleSession* session = BattleSession::Peek();
  // All parts are checked before anything changes, so a click without a session, managers or own
  // entry has no effect at all, not even on the mark setting.
  if (session == nullptr || !session->turnManager || !session->markManager || !ownPlayerItem_) return;
  if (tag == kAbortSwitch) {
    // Flips the vote bit alone; the other battle flags must survive, as the destructor sends the
    // whole value.
    ownPlayerItem_->battleFlags ^= kAbortVoteBit;
    GameMenuMemory::Instance().lastAbortVoteTime = MenuSystemNow();
  } else if (tag == kMarkSwitch) {
    UserConfigSettings& settings = UserConfig::Instance().GetSettings();
    settings.showMarkFlag = !settings.showMarkFlag;
    // The setting and the marks on the map change together, so the map follows while the menu is
    // still open.
    session->markManager->SetShowAll(settings.showMarkFlag);
  } else {
    return;
  }
  // An unknown tag has returned above; Index would map it to 0 and mark the abort vote as used.
  switchUsed_[Index(tag)] = true;
  RefreshSwitches();
}

void GameMenuScreen::OnSwitch(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  auto* menu = dynamic_cast<GameMenuScreen*>(sender->GetScreen());
  if (menu == nullptr) return;
  menu->Toggle(static_cast<int32_t>(sender->GetTag()));
}

void GameMenuScreen::OnCancel(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  CloseSenderScreen(sender);
}

void GameMenuScreen::OnOptions(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The menu closes before the options are pushed, so closing the options does not lead back to
  // it.
  CloseSenderScreen(sender);
  GUIManager::Instance().PushScreen(MakeIntrusive<OptionsScreen>(), 0, true);
}

void GameMenuScreen::OnExit(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Does nothing when the handler is called without a sender; the rest of the method does not need
  // one.
  CloseSenderScreen(sender);
  // The clock runs again unless another popup still holds it.
  if (PopupPause::Count() == 0) Core::Instance().GetGameTimer()->Start(true);
  const BattleSession* session = BattleSession::Peek();
  if (session == nullptr) return;

  ExitFacts facts;
  facts.ownSpectator = session->isSpectator;
  facts.gameType = session->gameParams.gameType;
  facts.gameFlags = session->gameParams.options;
  const IntrusivePtr<Player>& own = GameClient::Instance().GetPlayer();
  // Without a unit manager both counts stay 0, so no warning about lost units is added.
  if (session->unitManager) {
    facts.ownUnits = own ? session->unitManager->CountPlayerLiveUnits(own->id) : 0;
    facts.teamUnits = session->unitManager->CountLiveUnits(session->ownTeam);
  }
  facts.sinceStartMs = MenuSystemNow() - session->battleStartTime;
  const ExitDialogue dialogue = ChooseExitDialogue(facts);
  if (dialogue.popups == 0) {
    Leave();
    return;
  }
  std::u16string message = Localize(u"$hierarchy.Screen.Game.quitpopup");
  if (dialogue.appendWarning1) message += Localize(u"$hierarchy.Screen.Game.quitwarning1");
  // The yes handler decides how long the chain is: it either leaves directly or opens the second
  // question, which leaves in turn. At most one of the two tests below replaces the default.
  void (*onYes)(const IntrusivePtr<GUIScreen>&) = &LeaveFromQuestion;
  if (dialogue.second == ExitDialogue::Second::kWarning2) onYes = &AskQuitWarning2;
  if (dialogue.second == ExitDialogue::Second::kWarning3) onYes = &AskQuitWarning3;
  ShowQuestionPopup(message, kMenuQuestionOwner, onYes);
}

void GameMenuScreen::Leave() { SendLeaveGame(true); }

}  // namespace qlx
