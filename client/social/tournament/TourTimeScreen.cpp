/*
 * Collects the competitor's choice of battle times in toggles_ and sends it as a bit mask. The
 * constructor ties each switch to its slot by tag; a click flips that toggle in OnTimeSwitch, and
 * UpdateCounter redraws everything that depends on the toggles. OnOkButton builds the mask, sends
 * it, and then writes it to the client's tournament and closes.
 */
#include "client/social/tournament/TourTimeScreen.h"

#include <string>

#include "client/net/GameClient.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "engine/core/log/LogLine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "game/model/ModelTables.h"
#include "game/model/Tournament.h"
#include "game/model/TournamentSettings.h"

namespace qlx {

namespace {

constexpr int32_t kTourChooseTimesAction = 10;
// The tournament time screen's switch captions.
constexpr const CheckBoxMarkup& kTourSwitchCaptions = CheckBoxMarkups[1];

// Gives null for an empty sender or one on another kind of screen; both handlers return on that.
TourTimeScreen* TourTimeOwner(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<TourTimeScreen*>(sender->GetScreen()) : nullptr;
}

}  // namespace

TourTimeScreen::TourTimeScreen() {
  SetName(kName);
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "TourTimeScreen::TourTimeScreen: cannot load " << kLayout;
    return;
  }
  SetName(kName);
  okButton_ = GetComponent("okbutton");
  if (okButton_) okButton_->SetHandler(kEventClick, &TourTimeScreen::OnOkButton);
  counter_ = GetComponent("counter");
  const IntrusivePtr<Tournament>& tournament = GameClient::Instance().GetTournament();
  // Here i is the number from 1 used in component names and start times, while slot is the index
  // from 0 used for the arrays and the tag. For time3, i is 3 and both slot and tag are 2.
  for (int32_t i = 1; i <= TourTimeRules::kSlotCount; ++i) {
    const auto slot = static_cast<size_t>(i - 1);
    times_[slot] = GetComponent("time" + std::to_string(i));
    if (!times_[slot]) continue;
    // Without a tournament the captions keep what the layout gave them.
    if (tournament)
      times_[slot]->SetCaptionText(TourTimeRules::SlotTimeText(*tournament, tournament->standing.round, i));
    switches_[slot] = times_[slot]->FindComponent("switch", true);
    // A slot without its switch still shows its time but cannot be chosen.
    if (!switches_[slot]) {
      LogLine(LogLevel::Warning) << "TourTimeScreen::TourTimeScreen: component not found: time" << i
                                 << "/switch";
      continue;
    }
    switches_[slot]->SetTag(i - 1);
    switches_[slot]->SetHandler(kEventClick, &TourTimeScreen::OnTimeSwitch);
  }
  // All toggles start at 0, so this first call shows a red "0/3" and disables the OK button.
  UpdateCounter();
}

TourTimeScreen::~TourTimeScreen() = default;

void TourTimeScreen::UpdateCounter() {
  for (size_t i = 0; i < toggles_.size(); ++i) {
    const bool on = toggles_[i] != 0;
    if (switches_[i])
      switches_[i]->SetCaptionText(std::u16string(on ? kTourSwitchCaptions.on : kTourSwitchCaptions.off));
    if (times_[i]) times_[i]->SetCaptionColor(on ? TourTimeRules::kOnColor : TourTimeRules::kOffColor, true);
  }
  const int32_t chosen = TourTimeRules::CountOn(toggles_);
  if (counter_) counter_->SetCaptionText(TourTimeRules::CounterText(chosen));
  if (okButton_) okButton_->SetEnabled(TourTimeRules::OkEnabled(chosen));
}

void TourTimeScreen::OnTimeSwitch(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TourTimeScreen* screen = TourTimeOwner(sender);
  if (!screen) return;
  const int64_t slot = sender->GetTag();
  // The tag becomes an array index below, so anything outside 0..4 is dropped first.
  if (slot < 0 || slot >= TourTimeRules::kSlotCount) return;
  uint8_t& toggle = screen->toggles_[static_cast<size_t>(slot)];
  toggle = toggle != 0 ? 0 : 1;
  screen->UpdateCounter();
}

void TourTimeScreen::OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TourTimeScreen* screen = TourTimeOwner(sender);
  if (!screen) return;
  const uint8_t mask = TourTimeRules::MaskOf(screen->toggles_);
  // The mask is checked here as well, so sending does not depend on the button's enabled state
  // alone.
  if (!TournamentSettings::IsValidRoundMask(mask)) return;
  bool blocked = false;
  // A refused line leaves the choice open: the screen stays and nothing is stored.
  if (!SendSay("", TextCommands::TournamentAction(kTourChooseTimesAction, mask), blocked, true)) return;
  // The local record takes the mask as soon as the line has gone out, without waiting for an
  // answer. With no tournament present the screen just closes.
  if (const IntrusivePtr<Tournament>& tournament = GameClient::Instance().GetTournament())
    tournament->standing.timeMask = mask;
  screen->Close(nullptr);
}

}  // namespace qlx
