// The saturating arithmetic lives with the game's shared state now.
#pragma once

#include "foundation/IntMath.h"
