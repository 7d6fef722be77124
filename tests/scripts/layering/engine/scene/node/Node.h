#pragma once

#include "engine/scene/graph/Graph.h"
