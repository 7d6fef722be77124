#pragma once

#include "engine/core/window/Window.h"
