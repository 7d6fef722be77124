#include "client/battle/GameScreen.h"

#include "game/battle/GameUnit.h"

namespace qlx {

GameScreen::GameScreen() { SetName("GameScreen"); }

GameScreen::~GameScreen() = default;

void GameScreen::SetCurrentUnit(const IntrusivePtr<GameUnit>&) {}

void GameScreen::ShowGameMessage(const std::u16string&) {}

}  // namespace qlx
