#pragma once

#include "engine/core/sound/Sound.h"
