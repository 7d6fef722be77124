#pragma once

// The client's named constants that screen and battle files share. The tables the game data shares too
// (ScreenNames: the screens' registered names for GUIManager::FindScreen; slot names and pictures,
// check-box markup, the loader's name) live once in the model's tables and are used from there, never
// copied. The main menu, loader, intro and tournament-settings screens have no name here: they are found by
// their literal names.
#include "game/model/ModelTables.h"
