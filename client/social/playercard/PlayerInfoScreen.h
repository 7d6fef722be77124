#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/net/PlayerCardData.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
struct PlayerCardView;

// One player of the game server: profile, statistics, awards, squad and status, with the viewer's
// actions on that player. The server's player information opens it or refills the open one.
class PlayerInfoScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "PlayerInfoScreen";
  static constexpr const char* kLayout = "/-gui/playerinfoscreen.xml";

  // The layout is the card's own unless a test names another.
  explicit PlayerInfoScreen(const std::string& layout = kLayout);
  ~PlayerInfoScreen() override;

  // A card whose layout did not load closes at its first update.
  void Update() override;

  // Fills the whole card from the record; nothing without a layout.
  void SetPlayer(const PlayerCardData& card);
  // Shows page index (0 or 1) and remembers it for later cards.
  void SelectSheet(int32_t index);
  // Opens the unit perks of the card's player.
  virtual void OpenPerkScreen(const PlayerCardData& card);

  const PlayerCardData& GetCard() const { return card_; }
  bool IsAdmin() const { return isAdmin_; }

  // Click handlers.
  static void OnSheetButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRequestButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAttackButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnClanInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnStatsVisibleButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAwardsVisibleButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDropQuitStatButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnInfoEditButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRenameUnitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAdminCommand(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSkillButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAccountInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Yes callbacks of the card's popups; each finds the open card by name and does nothing without one.
  static void SendRequest(const IntrusivePtr<GUIScreen>& popup);
  static void SendAttack(const IntrusivePtr<GUIScreen>& popup);
  static void SendStatsVisible(const IntrusivePtr<GUIScreen>& popup);
  static void SendAwardsVisible(const IntrusivePtr<GUIScreen>& popup);
  static void SendDropQuitStat(const IntrusivePtr<GUIScreen>& popup);
  static void SendInfoMessage(const IntrusivePtr<GUIScreen>& popup);
  static void SendRenameUnit(const IntrusivePtr<GUIScreen>& popup);

  // The state that outlives the card.
  static int32_t selectedSheet;
  static int32_t pendingRequest;
  static int32_t pendingRenameUnit;
  static void ResetStateForTest();

 private:
  void Apply(const PlayerCardView& view);
  void FillFaces();
  // The card of the component's screen, or null (also without a layout).
  static PlayerInfoScreen* OwnerOf(const IntrusivePtr<GUIComponent>& sender);
  // The open card found by name, or null.
  static IntrusivePtr<PlayerInfoScreen> FindOpenCard();

  IntrusivePtr<GUIComponent> saybtn_;
  IntrusivePtr<GUIComponent> friendbtn_;
  IntrusivePtr<GUIComponent> ignorebtn_;
  IntrusivePtr<GUIComponent> tradebtn_;
  IntrusivePtr<GUIComponent> clanbtn_;
  IntrusivePtr<GUIComponent> clanleaderbtn_;
  IntrusivePtr<GUIComponent> givemoneybtn_;
  IntrusivePtr<GUIComponent> attackbtn_;
  IntrusivePtr<GUIComponent> awardroot_;
  PlayerCardData card_;
  bool isAdmin_ = false;
  std::array<IntrusivePtr<GUIComponent>, 2> sheets_;
  std::array<IntrusivePtr<GUIComponent>, 2> pages_;
  IntrusivePtr<GUIComponent> unhidestatsbtn_;
  IntrusivePtr<GUIComponent> unhideawardbtn_;
  IntrusivePtr<GUIComponent> infoeditbtn_;
  IntrusivePtr<GUIComponent> dropquitstatbtn_;
  IntrusivePtr<GUIComponent> adminpanel_;
  IntrusivePtr<GUIComponent> skillbtn_;
  IntrusivePtr<GUIComponent> accountinfobtn_;
  IntrusivePtr<GUIComponent> tracebtn_;
  IntrusivePtr<GUIComponent> watchbtn_;
  IntrusivePtr<GUIComponent> expfarmbtn_;
  IntrusivePtr<GUIComponent> paydisablebtn_;
  bool closeLogged_ = false;
};

}  // namespace qlx
