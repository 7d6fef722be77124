#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualMap.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/Map.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/RecordingBattleCommands.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test {

// The battle screen on the real GUI stack over a hand-built running battle: the own player "Alpha1"
// (77) against "Enemy9" (88), a 40 × 20 map in the view, the own turn with 60 s left, recorded battle
// commands and sounds, a graph that keeps what the screen registers, and the chat prompts as table texts.
class GameScreenFixture : public PopupFixture {
 protected:
  static constexpr int64_t kOwnPlayer = 77;
  static constexpr int64_t kEnemyPlayer = 88;

  void SetUp() override {
    PopupFixture::SetUp();
    // The timer steps wait for their first interval from 0.
    AdvanceTime(100000);
    Font::Load(2, kBlockFont);
    texts = std::make_unique<ScopedTokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"Screen.Game.saytoall", u"ALL:"},
                                                 {u"Screen.Game.saytofriend", u"TEAM:"},
                                                 {u"Screen.Game.endturnpopup", u"End the turn?"},
                                                 {u"yes", u"Yes"},
                                                 {u"no", u"No"}});
    sounds = std::make_unique<RecordingSoundPlayer>();
    BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
    auto record = MakeIntrusive<Player>(0, "Alpha1");
    record->id = kOwnPlayer;
    GameClient::Instance().SetPlayer(record);
    BuildBattle();
    commands = std::make_shared<RecordingBattleCommands>();
  }

  // The running battle: players, turn, map and view.
  void BuildBattle() {
    own = Item(kOwnPlayer, "Alpha1");
    enemy = Item(kEnemyPlayer, "Enemy9");
    BattleSession& session = Session();
    session.battleRunning = true;
    session.gameParams.gameType = 1;
    session.turnManager = MakeIntrusive<GameTurnManager>(GameTurnManager::PlayerList{own, enemy});
    session.turnPlayerId = kOwnPlayer;
    session.visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(int16_t(40), int16_t(20)));
    BattleMapView::Instance().Init(40, 20, nullptr);
  }

  void TearDown() override {
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    Core::Instance().GetTaskManager().Run();
    screen_ = nullptr;
    Singleton<BattleMapView>::Destroy();
    GameClient::Instance().ResetPlayerState();
    PopupFixture::TearDown();
    texts.reset();
  }

  static BattleSession& Session() { return BattleSession::Instance(); }

  static IntrusivePtr<PlayerItem> Item(int64_t id, const std::string& nick) {
    auto record = MakeIntrusive<Player>(0, nick);
    record->id = id;
    auto item = MakeIntrusive<PlayerItem>(record);
    item->timeLeft = 60000;
    return item;
  }

  // The screen built with the layout and pushed on top; one idle frame shows it.
  GameScreen& Open(const std::string& layout = GameScreen::kLayout) {
    screen_ = MakeIntrusive<GameScreen>(commands, layout);
    GUIManager::Instance().PushScreen(screen_, 0, true);
    script->Idle();
    return *screen_;
  }
  GameScreen& Screen() { return *screen_; }

  // Nodes registered since the mark, as scene nodes.
  std::vector<SceneNode*> RegisteredSince(size_t mark) const {
    std::vector<SceneNode*> nodes;
    const auto all = graph.Registered();
    for (size_t i = mark; i < all.size(); ++i) {
      if (auto* node = dynamic_cast<SceneNode*>(const_cast<HierarchyNode*>(all[i]))) nodes.push_back(node);
    }
    return nodes;
  }
  size_t Mark() const { return graph.Registered().size(); }

  RecordingGraph graph{true};
  std::unique_ptr<ScopedTokenLocalizer> texts;
  std::unique_ptr<RecordingSoundPlayer> sounds;
  std::shared_ptr<RecordingBattleCommands> commands;
  IntrusivePtr<PlayerItem> own;
  IntrusivePtr<PlayerItem> enemy;

 private:
  IntrusivePtr<GameScreen> screen_;
};

}  // namespace qlx::test
