#pragma once

#include "game/model/beta/Beta.h"
#include "game/model/gamma/Gamma.h"
