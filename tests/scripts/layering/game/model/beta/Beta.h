#pragma once

#include "game/model/alpha/Alpha.h"
