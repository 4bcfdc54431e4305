// A placeholder component some scenes carry; it has no behaviour.
#pragma once

#include "platform/core/Component.h"

namespace game {

class DataBaseManagement : public platform::Component {};

}  // namespace game
