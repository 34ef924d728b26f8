#pragma once

namespace lantern {

class TypeRegistry;

// Registers every behaviour of the game, one line each, folder by folder: each folder's list is
// in its own file (game/flow/FlowTypes.cpp...), so that changing one behaviour's header rebuilds
// one short list rather than all of them.
void registerGameTypes(TypeRegistry& types);

// Game flow and saved progress.
void registerFlowTypes(TypeRegistry& types);
// Player equipment.
void registerEquipmentTypes(TypeRegistry& types);
// Combat and enemies.
void registerCombatTypes(TypeRegistry& types);
// Touch, gamepad and camera control.
void registerControlsTypes(TypeRegistry& types);
// Settings, audio and performance.
void registerSettingsTypes(TypeRegistry& types);
// Localization.
void registerLocalizationTypes(TypeRegistry& types);
// Rewarded advertising.
void registerAdsTypes(TypeRegistry& types);
// World events and scripted scenes.
void registerEventsTypes(TypeRegistry& types);

} // namespace lantern
