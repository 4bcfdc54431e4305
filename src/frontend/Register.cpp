/*
 * Fills the registry with the front end's component types, each paired with a name string. Every
 * string repeats its class name letter for letter, unusual spellings and lower-case initials
 * included. Since scene files refer to components by these strings, renaming a class in the code
 * must leave its string as it is. A new front-end component needs both its header above and a line
 * in the function.
 */
#include "frontend/Register.h"

#include "frontend/menu/DonotDes.h"
#include "frontend/menu/Menu.h"
#include "frontend/menu/SoundManager.h"
#include "frontend/selection/GunSlection.h"
#include "frontend/settings/SettingsPage.h"
#include "frontend/selection/MisionSelectionHandler.h"
#include "frontend/selection/SelectGunNew.h"
#include "frontend/selection/SelectLevel.h"
#include "frontend/share/CoinsManager.h"
#include "frontend/share/ShareFB.h"
#include "frontend/share/openOtherApp.h"
#include "frontend/splash/DataBaseManagement.h"
#include "frontend/splash/FirstlevelLoad.h"
#include "frontend/splash/LodingImgWaite.h"
#include "frontend/splash/SceneHandler.h"
#include "frontend/splash/ShowLogo.h"

namespace game {

void registerFrontend(platform::ComponentRegistry& r) {
    r.add<Menu>("Menu");
    r.add<DonotDes>("DonotDes");
    r.add<SoundManager>("SoundManager");
    // Differs from SoundManager in its lower-case m as well as the 2, so the two names are easily
    // confused.
    r.add<Soundmanager2>("Soundmanager2");
    r.add<SelectLevelSoundManager>("SelectLevelSoundManager");
    r.add<MisionSelectionHandler>("MisionSelectionHandler");
    r.add<SelectLevel>("SelectLevel");
    r.add<SelectGunNew>("SelectGunNew");
    r.add<GunSlection>("GunSlection");
    r.add<ShowLogo>("ShowLogo");
    r.add<FirstlevelLoad>("FirstlevelLoad");
    r.add<LodingImgWaite>("LodingImgWaite");
    r.add<SceneHandler>("SceneHandler");
    r.add<DataBaseManagement>("DataBaseManagement");
    r.add<ShareFB>("ShareFB");
    r.add<openOtherApp>("openOtherApp");
    r.add<CoinsManager>("CoinsManager");
    r.add<SettingsPage>("SettingsPage");
}

}  // namespace game
