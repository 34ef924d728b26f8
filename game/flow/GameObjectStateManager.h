#pragma once

#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantern {

// Remembers the own active flags of the listed scene objects across scene loads and restarts,
// one store key per object name ("GameObjectActive_" + name, 1 or 0; any non-zero reads as
// active). Names are the whole key: equal names share one key, also across scenes.
//
// Created: load the stored flags, record them, apply the record (so equal names end up with the
// later entry's flag when nothing is stored). Enabled: save now and then every 0.5 s of game time.
// Disabled: save once more and stop.
class GameObjectStateManager : public Component {
public:
    std::vector<Ref<GameObject>> gameObjectsToSave;

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<GameObjectStateManager>& t) {
        t.describe("Remembers the active flags of listed objects across loads and restarts, one store key "
                   "per object name, saved every 0.5 s of game time.");
        using G = GameObjectStateManager;
        t.field("gameObjectsToSave", &G::gameObjectsToSave, "the objects whose own active flag is kept")
            .state("gameObjectKeyPrefix", &G::gameObjectKeyPrefix,
                   "class-wide: the start of every store key, before the object's name")
            .state("initialActiveStates", &G::initialActiveStates,
                   "each key's own active flag as recorded at creation");
    }

private:
    static constexpr std::string_view gameObjectKeyPrefix = "GameObjectActive_";
    static constexpr float saveInterval = 0.5f; // seconds of game time

    void LoadGameObjectStates();
    void StoreInitialActiveStates();
    void SetInitialActiveStates();
    void SaveGameObjectStates();
    Routine SaveGameObjectStatesRepeatedly(float interval);
    static std::string GetGameObjectKey(const GameObject& obj);

    // The listed object at `index`, or null for an empty or destroyed entry, which every pass
    // skips so that one bad entry does not cost the others their state. Warned once per entry,
    // since the periodic save meets it twice a second.
    GameObject* entry(std::size_t index);

    std::unordered_map<std::string, bool> initialActiveStates;
    ReportOnce reported_;
    RoutineHandle periodicSave_;
};

} // namespace lantern
