#pragma once

#include "engine/scene/node/Node.h"
