// The level HUD lives in missions/hud/; this path stays for code that
// includes it by its first name.
#pragma once

#include "missions/hud/GamePlay.h"
