#include "game/flow/ButtonManager.h"

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"

namespace lantern {

void ButtonManager::NewGameBtn(const std::string& newGameLevel) {
    startRoutine(LoadSceneAsync(newGameLevel), "LoadSceneAsync");
}

void ButtonManager::ExitGameBtn() {
    engine().app().quit();
}

Routine ButtonManager::LoadSceneAsync(std::string sceneName) {
    if (GameObject* spinner = loadingSpinner.get())
        spinner->setActive(true);
    const std::shared_ptr<AsyncLoad> load = engine().scenes().loadSceneAsync(sceneName);
    // No load (an unknown name, already logged by the scene manager) will never be done.
    while (load && !load->isDone)
        co_await nextFrame();
}

} // namespace lantern
