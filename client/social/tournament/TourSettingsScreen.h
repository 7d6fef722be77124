#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/social/tournament/TourSettingsRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/TournamentSettings.h"

namespace qlx {

class GUIComponent;
class LocationArea;

// The organiser's screen: edits a copy of the tournament's settings and sends them as text commands to
// create the tournament, set its prizes or delete it. The game client's record is never changed here.
class TourSettingsScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "TourSettingsScreen";
  static constexpr const char* kLayout = "/-gui/toursettingsscreen.xml";
  static constexpr const char16_t* kDeleteQuestion = u"Do you REALLY want\nto DELETE tournament?";

  TourSettingsScreen();
  ~TourSettingsScreen() override;

  // Validates the copy and shows the twelve values.
  void BuildValues();

  // Every "decbutton"/"incbutton", for the click and the held button.
  static void OnIncDecButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // "tour_create", "tour_finish" (asks first) and "tour_setprizes".
  static void SendSettings(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDeleteConfirmed(const IntrusivePtr<GUIScreen>& screen);

  const TournamentSettings& GetSettings() const { return settings_; }
  const TourSettingsRules::StartClock& GetStartClock() const { return clock_; }
  bool IsCreating() const { return creating_; }

 private:
  // Sends the line; the screen closes only when it went out.
  void SendAndClose(const std::u16string& line);

  std::array<IntrusivePtr<GUIComponent>, TourSettingsRules::kRowCount> rows_;
  IntrusivePtr<GUIComponent> create_;
  IntrusivePtr<GUIComponent> finish_;
  IntrusivePtr<GUIComponent> setPrizes_;
  TourSettingsRules::StartClock clock_;
  std::vector<IntrusivePtr<LocationArea>> openAreas_;
  std::vector<uint16_t> areaMap_;
  TournamentSettings settings_;
  bool creating_ = false;
};

}  // namespace qlx
