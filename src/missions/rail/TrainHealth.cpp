/*
 * Rewrites the damage text from the shared figure each frame, so 37 shows as "Current Train Damage
 * 37%".
 */
#include "missions/rail/TrainHealth.h"

#include <string>

#include "platform/ui/UIText.h"

namespace game {

void TrainHealth::describe(platform::Fields& f) { f.field("textTrain", textTrain); }

void TrainHealth::onFrame() {
    if (textTrain) textTrain->text = "Current Train Damage " + std::to_string(trainHealthVar) + "%";
}

}  // namespace game
