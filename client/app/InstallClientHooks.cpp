/*
 * Connects the lower layers to the client at start-up. Those layers call through registries, and
 * this code fills each registry with the client's implementation, so they need no knowledge of the
 * concrete classes. It has to run before anything relies on these ports, hooks or popup layouts.
 */
#include "client/app/InstallClientHooks.h"

#include <memory>

#include "client/app/ClientModelHooks.h"
#include "client/app/ClientScreenPort.h"
#include "client/app/CrashReportSettings.h"
#include "client/app/InstallClientCrashReporting.h"
#include "client/app/LoaderRelaunchPort.h"
#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/UnitFaceManagerFactory.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/GameClientEquipState.h"
#include "client/net/ScreenPort.h"
#include "client/settings/EquipGameState.h"
#include "engine/gui/screen/GUISceneGraphHooks.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/battle/BattleViewPort.h"
#include "game/model/ModelHooks.h"
#include "game/model/UnitFaceComposer.h"

namespace qlx {

namespace {

// The loader relaunch of a popup: the game client's exit to the loader.
class GameClientLoaderRelaunch : public LoaderRelaunchPort {
 public:
  // A thin adapter: popup code sees only LoaderRelaunchPort and stays independent of GameClient.
  void ExitToLoader() override { GameClient::Instance().ExitToLoader(); }
};

}  // namespace

void InstallClientHooks() {
  ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
  BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
  InstallGuiHooks();
  ModelHooksRegistry::Set(std::make_shared<ClientModelHooks>());
  // These are the plain defaults, so ToArguments gives an empty list and the report program is
  // registered without settings arguments. The temporary may end here because the callback holds
  // its own copy.
  InstallClientCrashReporting(CrashReportSettings());
  LoaderRelaunchRegistry::Set(std::make_shared<GameClientLoaderRelaunch>());
  // Each popup kind is tied to its own layout file, so a new kind needs its own line here.
  PopupLayoutPaths::Set(PopupScreen::kKindConfirm, "/-gui/confirmscreen.xml");
  PopupLayoutPaths::Set(PopupScreen::kKindInfo, "/-gui/infoscreen.xml");
  PopupLayoutPaths::Set(PopupScreen::kKindInput, "/-gui/inputscreen.xml");
  BattleViewRegistry::Set(std::make_shared<BattleMapViewPort>());
  UnitFaceComposerRegistry::Set(std::make_shared<UnitFaceManagerFactory>());
  EquipGameStateRegistry::Set(std::make_shared<GameClientEquipState>());
}

}  // namespace qlx
