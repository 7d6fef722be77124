#pragma once

#include "client/lobby/Lobby.h"
