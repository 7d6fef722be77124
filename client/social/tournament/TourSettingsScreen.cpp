/*
 * Edits a working copy of the tournament's settings and turns the result into text commands. The
 * constructor copies the settings, gives the row buttons their tags and ends in BuildValues. A
 * click or hold then runs OnIncDecButton, which decodes the tag, lets TourSettingsRules change the
 * copy and calls BuildValues again. SendSettings chooses the command by the tag of the pressed
 * button, and deletion goes through a question popup to OnDeleteConfirmed first. In each of these
 * paths the screen closes only after SendSay has returned true.
 */
#include "client/social/tournament/TourSettingsScreen.h"

#include <string>

#include "client/net/GameClient.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/social/tournament/TourSettingNames.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

constexpr int32_t kTourButtonsPerRow = 4;
// SendSettings tells its three buttons apart by these tags alone, so the values must stay
// distinct.
constexpr int64_t kTourFinishTag = 0;
constexpr int64_t kTourCreateTag = 1;
constexpr int64_t kTourSetPrizesTag = 2;
constexpr int32_t kTourDeleteAction = -1;

// The handlers are static and find their screen through the sender. The result is null for an
// empty sender or one on another kind of screen, and the handlers return on that.
TourSettingsScreen* TourSettingsOwner(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<TourSettingsScreen*>(sender->GetScreen()) : nullptr;
}

// Sends one text command to the location channel; true when it went out.
bool SayTourLine(const std::u16string& line) {
  // The call needs this variable, but its value is not read: the return value alone decides.
  bool blocked = false;
  return SendSay("", line, blocked, true);
}

}  // namespace

TourSettingsScreen::TourSettingsScreen() {
  SetName(kName);
  // A failed load returns before the lookups, so rows_ and the button pointers stay empty and
  // settings_ keeps its defaults.
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "TourSettingsScreen::TourSettingsScreen: cannot load " << kLayout;
    return;
  }
  SetName(kName);
  if (const IntrusivePtr<Tournament>& tournament = GameClient::Instance().GetTournament())
    settings_ = tournament->settings;
  // The open bit is tested before it is set: a copy without it means a new tournament. Setting it
  // first would make creating_ false in both cases, while the create command needs it in the state
  // it sends.
  creating_ = (settings_.state & TournamentSettings::kStateOpen) == 0;
  if (creating_) settings_.state |= TournamentSettings::kStateOpen;

  for (int32_t row = 0; row < TourSettingsRules::kRowCount; ++row) {
    const IntrusivePtr<GUIComponent> component =
        GetComponent(std::string(TourSettingNames[static_cast<size_t>(row)]));
    rows_[static_cast<size_t>(row)] = component;
    if (!component) continue;
    for (int32_t k = 1; k <= kTourButtonsPerRow; ++k) {
      for (const bool up : {false, true}) {
        // Names run from decbutton1 to incbutton4. A row may have fewer buttons, so a missing one
        // is skipped without a warning.
        const IntrusivePtr<GUIComponent> button =
            component->FindComponent((up ? "incbutton" : "decbutton") + std::to_string(k), true);
        if (!button) continue;
        button->SetVisible(TourSettingsRules::RowEditable(creating_, row));
        // Row, button number and direction are packed into the tag, which lets one handler serve
        // all rows. DecodeTag unpacks it there.
        button->SetTag(TourSettingsRules::EncodeTag(row, k, up));
        button->SetHandler(kEventClick, &TourSettingsScreen::OnIncDecButton);
        button->SetHandler(kEventMouseLeftHold, &TourSettingsScreen::OnIncDecButton);
      }
    }
  }

  // The state already has its open bit here even for a new tournament, so creating_ has to be
  // passed along to tell the two cases apart.
  const TourSettingsRules::Actions actions = TourSettingsRules::ActionStates(creating_, settings_.state);
  create_ = GetComponent("tour_create");
  finish_ = GetComponent("tour_finish");
  setPrizes_ = GetComponent("tour_setprizes");
  const struct {
    const IntrusivePtr<GUIComponent>& button;
    bool enabled;
    int64_t tag;
  } actionButtons[] = {{create_, actions.create, kTourCreateTag},
                       {finish_, actions.finish, kTourFinishTag},
                       {setPrizes_, actions.setPrizes, kTourSetPrizesTag}};
  for (const auto& action : actionButtons) {
    if (!action.button) continue;
    action.button->SetEnabled(action.enabled);
    action.button->SetTag(action.tag);
    action.button->SetHandler(kEventClick, &TourSettingsScreen::SendSettings);
  }

  // The start clock is derived from the copied settings, so this must follow the copy.
  // OnIncDecButton later hands the same clock to Apply.
  clock_ = TourSettingsRules::MakeStartClock(settings_, static_cast<int64_t>(GetFileTimeNow(true)));
  SetHandler("okbutton", kEventClick, &CloseOwnerScreen);
  SetHandler("cancelbutton", kEventClick, &CloseOwnerScreen);
  BuildValues();
}

TourSettingsScreen::~TourSettingsScreen() = default;

// The steps depend on each other: validation settles levelMin, levelMin selects the open areas,
// and both the area map and the texts are built from those areas.
void TourSettingsScreen::BuildValues() {
  settings_.Validate();
  openAreas_ = LocationManager::Instance().CollectForLevel(settings_.levelMin);
  areaMap_ = TourSettingsRules::AreaMap(openAreas_);
  const auto texts = TourSettingsRules::ValueTexts(settings_, openAreas_);
  for (size_t row = 0; row < rows_.size(); ++row) {
    if (!rows_[row]) continue;
    // Area titles come from the server: shown as given.
    if (const IntrusivePtr<GUIComponent> value = rows_[row]->FindComponent("value", true))
      value->SetCaptionText(texts[row]);
  }
}

void TourSettingsScreen::OnIncDecButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TourSettingsScreen* screen = TourSettingsOwner(sender);
  if (!screen) return;
  const TourSettingsRules::Button button = TourSettingsRules::DecodeTag(sender->GetTag());
  // Apply works with the area map of the last BuildValues call. The rebuild below is therefore
  // needed after each step, since a changed levelMin can change the areas.
  TourSettingsRules::Apply(screen->settings_, screen->clock_, screen->areaMap_, button,
                           screen->Sample().shift);
  screen->BuildValues();
}

void TourSettingsScreen::SendSettings(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TourSettingsScreen* screen = TourSettingsOwner(sender);
  if (!screen) return;
  const TournamentSettings& s = screen->settings_;
  switch (sender->GetTag()) {
    case kTourCreateTag:
      // The create command carries five numbers from the copy, with the start time as a separate
      // argument.
      screen->SendAndClose(TextCommands::TournamentSettings(
          {s.state, s.areaId, s.levelMin, s.levelMax, s.roundHours}, s.startTime));
      break;
    case kTourSetPrizesTag:
      // The order of the eight numbers is part of the command: money and three items of prize 0,
      // then the same four of prize 1.
      screen->SendAndClose(TextCommands::TournamentSettings(
          {s.prizes[0].money, s.prizes[0].artA, s.prizes[0].artB, s.prizes[0].artC, s.prizes[1].money,
           s.prizes[1].artA, s.prizes[1].artB, s.prizes[1].artC}));
      break;
    case kTourFinishTag:
      // Nothing is sent yet. The popup gets the callback that sends the delete command.
      ShowQuestionPopup(kDeleteQuestion, kName, &TourSettingsScreen::OnDeleteConfirmed);
      break;
    default:
      break;
  }
}

// When the line is refused the screen stays open, so the organiser can try again. An empty screen
// pointer skips only the closing, not the sending.
void TourSettingsScreen::OnDeleteConfirmed(const IntrusivePtr<GUIScreen>& screen) {
  if (!SayTourLine(TextCommands::TournamentAction(kTourDeleteAction))) return;
  if (screen) screen->Close(nullptr);
}

void TourSettingsScreen::SendAndClose(const std::u16string& line) {
  if (SayTourLine(line)) Close(nullptr);
}

}  // namespace qlx
