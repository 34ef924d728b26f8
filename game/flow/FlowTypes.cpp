/*
 * Adds the flow components, from menus to saving and pausing, to the type registry it is handed.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/flow/ButtonManager.h"
#include "game/flow/ContinueButton.h"
#include "game/flow/GameObjectStateManager.h"
#include "game/flow/MainMenu.h"
#include "game/flow/Menu.h"
#include "game/flow/PauseOnActive.h"
#include "game/flow/SaveButton.h"
#include "game/flow/SceneSwitchButtons.h"
#include "game/flow/ToMenu.h"
#include "game/flow/UrlOpener.h"

namespace lantern {

void registerFlowTypes(TypeRegistry& types) {
    // The template argument picks the class and the string is the name it is registered under, so
    // renaming a class leaves its registered name unchanged until the string is edited too.
    types.add<MainMenu>("MainMenu");
    types.add<ContinueButton>("ContinueButton");
    types.add<SaveButton>("SaveButton");
    types.add<ToMenu>("ToMenu");
    types.add<SceneSwitchButtons>("SceneSwitchButtons");
    types.add<ButtonManager>("ButtonManager");
    types.add<UrlOpener>("UrlOpener");
    types.add<Menu>("Menu");
    types.add<PauseOnActive>("PauseOnActive");
    types.add<GameObjectStateManager>("GameObjectStateManager");
}

} // namespace lantern
