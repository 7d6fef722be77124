#pragma once

#include "client/net/Net.h"
