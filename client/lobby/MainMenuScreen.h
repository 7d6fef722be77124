#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class GUIGrid;

// Between signing in to a game server and the lobby: the greeting, the money, the account's locks, the
// way to lift them, top up, delete the player, the home page, the options, quit and play, over four
// background layers that drift with the mouse. Before the game server took the nick it pushes the login
// screen over itself.
class MainMenuScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "MainMenuScreen";
  static constexpr const char* kLayout = "/-gui/mainmenuscreen.xml";
  static constexpr int32_t kLayerCount = 4;

  MainMenuScreen();
  ~MainMenuScreen() override;

  // Fills the screen from the game client's state.
  void Refresh();
  // The drift of the background, after the screen's update.
  void Update() override;
  // The screen's input pass, then HandleInput.
  void ProcessInput() override;
  // Before the nick was taken: pushes a login screen on the page the state asks for.
  void HandleInput();
  // Places the background layers for the drift position.
  void PlaceLayers();

  static void OnQuitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnMoreButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnUnlockButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnChargeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPlayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDeleteButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Popup callbacks.
  static void EnterGame(const IntrusivePtr<GUIScreen>& popup);
  static void OnDeleteConfirmed(const IntrusivePtr<GUIScreen>& popup);

  float GetDriftPosition() const { return drift_; }
  const std::array<IntrusivePtr<GUIComponent>, kLayerCount>& GetLayers() const { return layers_; }
  const IntrusivePtr<GUIGrid>& GetLockGrid() const { return lockGrid_; }

 private:
  std::array<IntrusivePtr<GUIComponent>, kLayerCount> layers_;
  float drift_ = 0.5f;
  int64_t lastUpdateTime_ = 0;
  IntrusivePtr<GUIComponent> menuBlock_;
  IntrusivePtr<GUIComponent> lockPanel_;
  IntrusivePtr<GUIGrid> lockGrid_;
  IntrusivePtr<GUIComponent> deleteButton_;
  IntrusivePtr<GUIComponent> welcomeText_;
  IntrusivePtr<GUIComponent> attentionText_;
  IntrusivePtr<GUIComponent> banDuration_;
  IntrusivePtr<GUIComponent> unlockPanel_;
  IntrusivePtr<GUIComponent> chargePanel_;
  IntrusivePtr<GUIComponent> cashValue_;
  IntrusivePtr<GUIComponent> unlockCost_;
  IntrusivePtr<GUIComponent> unlockButton_;
  IntrusivePtr<GUIComponent> chargeButton_;
  IntrusivePtr<GUIComponent> playButton_;
};

// The open main menu, or null.
IntrusivePtr<MainMenuScreen> FindMainMenuScreen();

}  // namespace qlx
