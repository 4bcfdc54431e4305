/*
 * Fills the component registry with the mission classes, tying each C++ type to a name string.
 * Every string repeats its class name letter for letter, case included, as "typeWrite" shows. The
 * string is separate from the type, so renaming a class does not rename its entry, and whatever
 * looks the entry up goes by the string.
 */
#include "missions/screens/PauseOverlay.h"
#include "missions/Register.h"

#include "enemies/infantry/Mission3Level1SpawnLogic.h"
#include "enemies/infantry/RandomInstantiate.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "missions/GamePlay.h"
#include "missions/hud/GamePlay.h"
#include "missions/screens/PlayerFire1.h"
#include "missions/screens/PlayerFire2.h"
#include "missions/screens/PlayerFire3.h"
#include "missions/screens/PlayerFire4.h"
#include "missions/PracticeRange.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/Mission2Level1GamePlay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"
#include "missions/controllers/MyTimer.h"
#include "missions/rail/CheckPointRail.h"
#include "missions/rail/Checkpoint.h"
#include "missions/rail/CurrentTrainHealth.h"
#include "missions/rail/TrainHealth.h"
#include "missions/screens/Mission1Level1Clear.h"
#include "missions/screens/Mission1Level1Gameover.h"
#include "missions/screens/Mission1Level2Clear.h"
#include "missions/screens/Mission2Level1Clear.h"
#include "missions/screens/Mission2Level1GameOver.h"
#include "missions/screens/Mission3Level1Clear.h"
#include "missions/screens/Mission4Level1Clear.h"
#include "missions/screens/Mission4Level1GameOver.h"
#include "missions/sensitivity/SensitivitySaver.h"
#include "missions/sensitivity/SensitvityController.h"
#include "missions/story/DialogueBlackImg.h"
#include "missions/story/DialogueBlackImg2.h"
#include "missions/story/typeWrite.h"

namespace game {

// A new mission component needs two changes in this file: its header among the includes, since add
// takes the class itself as template argument, and its own line here.
void registerMissions(platform::ComponentRegistry& r) {
    r.add<PracticeRange>("PracticeRange");
    r.add<PauseOverlay>("PauseOverlay");
    // The controllers of missions 1 to 3 derive from MissionLevelController, which has no entry of
    // its own here; only the concrete classes are registered.
    r.add<Mission1Levelk1Gameplay>("Mission1Levelk1Gameplay");
    r.add<Mission2Level1GamePlay>("Mission2Level1GamePlay");
    r.add<Mission3Level1Gameplay>("Mission3Level1Gameplay");
    r.add<Mission4Level1GamePlay>("Mission4Level1GamePlay");
    r.add<MyTimer>("MyTimer");
    // Mission 1 has two clear screens, one named for Level1 and one for Level2; missions 2, 3 and
    // 4 have one each.
    r.add<Mission1Level1Clear>("Mission1Level1Clear");
    r.add<Mission1Level2Clear>("Mission1Level2Clear");
    r.add<Mission2Level1Clear>("Mission2Level1Clear");
    r.add<Mission3Level1Clear>("Mission3Level1Clear");
    r.add<Mission4Level1Clear>("Mission4Level1Clear");
    // Game-over screens are registered for missions 1, 2 and 4 only.
    r.add<Mission1Level1Gameover>("Mission1Level1Gameover");
    r.add<Mission2Level1GameOver>("Mission2Level1GameOver");
    r.add<Mission4Level1GameOver>("Mission4Level1GameOver");
    r.add<typeWrite>("typeWrite");
    r.add<DialogueBlackImg>("DialogueBlackImg");
    r.add<DialogueBlackImg2>("DialogueBlackImg2");
    r.add<SensitvityController>("SensitvityController");
    r.add<SensitivitySaver>("SensitivitySaver");
    r.add<TrainHealth>("TrainHealth");
    r.add<Checkpoint>("Checkpoint");
    r.add<CheckPointRail>("CheckPointRail");
    r.add<CurrentTrainHealth>("CurrentTrainHealth");
    // Declared in missions/hud/GamePlay.h, which missions/GamePlay.h merely forwards to, so both
    // includes lead to the same class.
    r.add<GamePlay>("GamePlay");
    r.add<PlayerFire1>("PlayerFire1");
    r.add<PlayerFire2>("PlayerFire2");
    r.add<PlayerFire3>("PlayerFire3");
    r.add<PlayerFire4>("PlayerFire4");
}

}  // namespace game
