/*
 * Keeps the active flags of listed objects in the settings store. Creation reads the store into
 * the objects, and a routine started on enabling writes them back. Every pass goes through entry
 * and GetGameObjectKey, so loading and saving agree on which objects count and under which key.
 */
#include "game/flow/GameObjectStateManager.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void GameObjectStateManager::onCreated() {
    LoadGameObjectStates();
    StoreInitialActiveStates();
    SetInitialActiveStates();
}

void GameObjectStateManager::onEnabled() {
    periodicSave_ =
        startRoutine(SaveGameObjectStatesRepeatedly(saveInterval), "SaveGameObjectStatesRepeatedly");
}

void GameObjectStateManager::onDisabled() {
    // The routine's last save can be about one interval old, so this one catches flags changed
    // since then.
    SaveGameObjectStates();
    stopRoutine(periodicSave_);
    periodicSave_ = {};
}

std::string GameObjectStateManager::GetGameObjectKey(const GameObject& obj) {
    std::string key(gameObjectKeyPrefix);
    key += obj.name();
    return key;
}

GameObject* GameObjectStateManager::entry(std::size_t index) {
    GameObject* object = gameObjectsToSave[index].get();
    if (!object)
        reportProblemOnce(*this, reported_, fmt::format("gameObjectsToSave[{}]", index), Outcome::NotDone,
                          "entry {} of gameObjectsToSave is empty or destroyed; skipped", index);
    return object;
}

void GameObjectStateManager::LoadGameObjectStates() {
    SettingsStore& store = engine().store();
    for (std::size_t i = 0; i < gameObjectsToSave.size(); ++i) {
        GameObject* object = entry(i);
        if (!object)
            continue;
        // With nothing stored, the object's current flag is the default, so a first run leaves it
        // as it is.
        const int stored = store.getInt(GetGameObjectKey(*object), object->activeSelf() ? 1 : 0);
        object->setActive(stored != 0);
    }
}

void GameObjectStateManager::StoreInitialActiveStates() {
    // Equal names share one map slot: flags true then false leave false, and
    // SetInitialActiveStates then switches both objects off.
    for (std::size_t i = 0; i < gameObjectsToSave.size(); ++i)
        if (GameObject* object = entry(i))
            initialActiveStates[GetGameObjectKey(*object)] = object->activeSelf();
}

void GameObjectStateManager::SetInitialActiveStates() {
    for (std::size_t i = 0; i < gameObjectsToSave.size(); ++i) {
        GameObject* object = entry(i);
        if (!object)
            continue;
        // Looked up with find because operator[] would insert false for a missing key and switch
        // the object off.
        const auto recorded = initialActiveStates.find(GetGameObjectKey(*object));
        if (recorded != initialActiveStates.end())
            object->setActive(recorded->second);
    }
}

void GameObjectStateManager::SaveGameObjectStates() {
    SettingsStore& store = engine().store();
    {
        // One commit for the whole pass rather than one per key.
        auto batch = store.batch();
        for (std::size_t i = 0; i < gameObjectsToSave.size(); ++i)
            if (GameObject* object = entry(i))
                store.setInt(GetGameObjectKey(*object), object->activeSelf() ? 1 : 0);
    }
    // Also with an empty list: the flush covers keys that other behaviours wrote.
    store.save();
}

Routine GameObjectStateManager::SaveGameObjectStatesRepeatedly(float interval) {
    // The loop has no exit of its own; onDisabled ends it through periodicSave_.
    for (;;) {
        SaveGameObjectStates();
        co_await waitSeconds(interval);
    }
}

} // namespace lantern
