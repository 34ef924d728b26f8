/*
 * Pairs the game's component classes with text names in the registry it is handed, so that the
 * engine can find them by name. It keeps no state of its own: the result lives in that registry,
 * so each new engine needs its own call. The fuzz targets that build an engine make the call right
 * after constructing it, before Project::apply and before the first scene is loaded. The calls are
 * grouped by feature, following the folders of the headers included here, so a new behaviour needs
 * both an include and a line in its group.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardedAdController.h"
#include "game/combat/DisableAfterCountdown.h"
#include "game/combat/EnemyFace.h"
#include "game/combat/EnemyFollow.h"
#include "game/combat/EnemyHealth.h"
#include "game/combat/Enemy_AI.h"
#include "game/combat/FaceNearestEnemy.h"
#include "game/combat/FollowTargetByTag.h"
#include "game/combat/MeleeAttackJ.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerTakeDamage.h"
#include "game/combat/Skill3.h"
#include "game/combat/SkillBtn.h"
#include "game/combat/WaypointMover.h"
#include "game/controls/AutoSelectFirstButton.h"
#include "game/controls/CameraAutoDeactivateOthers.h"
#include "game/controls/ControllerDetector.h"
#include "game/controls/JoystickPointerOldInput.h"
#include "game/controls/MoveCamera.h"
#include "game/controls/RotateToCameraWhenMoving.h"
#include "game/controls/SmoothFollowRotation.h"
#include "game/controls/SwipeCameraController.h"
#include "game/controls/SwipeJoystick.h"
#include "game/controls/SwipeToMouseInput.h"
#include "game/controls/TouchLook.h"
#include "game/controls/TrivetJoystick.h"
#include "game/controls/UIButtonKeyPress.h"
#include "game/controls/UIButtonNavigation.h"
#include "game/controls/UIKeyPress.h"
#include "game/controls/touchCam.h"
#include "game/controls/vButtonOnOFF.h"
#include "game/equipment/BatteryPickup.h"
#include "game/equipment/BatteryUI.h"
#include "game/equipment/CrosshairGUI.h"
#include "game/equipment/DragRigidbodyUse.h"
#include "game/equipment/FlashlightPickup.h"
#include "game/equipment/FlashlightScript.h"
#include "game/events/ActiveEventTrigger.h"
#include "game/events/AudioTriggerFadeSwitch.h"
#include "game/events/CameraShake.h"
#include "game/events/CameraShakeEffect.h"
#include "game/events/ChangeTexture.h"
#include "game/events/Demo.h"
#include "game/events/DemoTimerManager.h"
#include "game/events/DestroyOnTrigger.h"
#include "game/events/Dreamcar01Track.h"
#include "game/events/LightingManager.h"
#include "game/events/MissionWaypoint.h"
#include "game/events/OnClickAnimation.h"
#include "game/events/PinCodeUI.h"
#include "game/events/PlanarRealtimeReflection.h"
#include "game/events/PlaySound.h"
#include "game/events/RandomSound.h"
#include "game/events/Rotator.h"
#include "game/events/ShakeTest.h"
#include "game/events/ShakeTrigger.h"
#include "game/events/ShowQuest2.h"
#include "game/events/ShowUI.h"
#include "game/events/SmoothLightByDistance.h"
#include "game/events/Teleport.h"
#include "game/events/TeleportPad.h"
#include "game/events/Teleporting.h"
#include "game/events/Timer.h"
#include "game/events/TriggerOnActive.h"
#include "game/events/UIAnimationReset.h"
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
#include "game/localization/GameMultiLang.h"
#include "game/localization/LangDropDown.h"
#include "game/localization/RichLabelLangDropDown.h"
#include "game/localization/RichLabelTranslator.h"
#include "game/localization/TextTranslator.h"
#include "game/settings/ActivateSettingsManagerLayer.h"
#include "game/settings/AudioManager.h"
#include "game/settings/Force60FPS.h"
#include "game/settings/GraphicsSettingsUI.h"
#include "game/settings/InGameProfiler.h"
#include "game/settings/MobileResolutionScaler.h"
#include "game/settings/QualityLoader.h"
#include "game/settings/SettingsMenu.h"
#include "game/settings/TargetFrameRate.h"
#include "game/settings/VolumeControl.h"

namespace lantern {

// GameTypes.h only forward-declares TypeRegistry, which keeps it cheap to include; add is a
// template, so the full TypeRegistry.h is needed here. The function is also passed along by name,
// as in project->checkScenes(registerGameTypes), so changing its parameters would break that use
// as well as the direct calls. To the compiler the class and the string on a line are unrelated: a
// misspelt string still builds.
void registerGameTypes(TypeRegistry& types) {
    // Game flow and saved progress
    types.add<MainMenu>("MainMenu");
    // Scene files choose a component by a string such as "type": "Button", so these names are part
    // of the data format. Changing one here without changing the scenes that use it would leave
    // them naming a type that is not registered.
    types.add<ContinueButton>("ContinueButton");
    types.add<SaveButton>("SaveButton");
    types.add<ToMenu>("ToMenu");
    types.add<SceneSwitchButtons>("SceneSwitchButtons");
    types.add<ButtonManager>("ButtonManager");
    types.add<UrlOpener>("UrlOpener");
    types.add<Menu>("Menu");
    types.add<PauseOnActive>("PauseOnActive");
    types.add<GameObjectStateManager>("GameObjectStateManager");

    // Player equipment
    types.add<CrosshairGUI>("CrosshairGUI");
    types.add<DragRigidbodyUse>("DragRigidbodyUse");
    types.add<FlashlightScript>("FlashlightScript");
    types.add<BatteryUI>("BatteryUI");
    types.add<FlashlightPickup>("FlashlightPickup");
    types.add<BatteryPickup>("BatteryPickup");

    // Combat and enemies
    types.add<PlayerHealth>("PlayerHealth");
    types.add<PlayerTakeDamage>("PlayerTakeDamage");
    types.add<EnemyHealth>("EnemyHealth");
    types.add<MeleeAttackJ>("MeleeAttackJ");
    types.add<Enemy_AI>("Enemy_AI");
    // EnemyFollow and EnemyFace are independent behaviours: the first gives a navigation agent the
    // player's position as its destination, the second only sets its own object's rotation.
    // Neither refers to the other, so an enemy can carry one without the other.
    types.add<EnemyFollow>("EnemyFollow");
    types.add<EnemyFace>("EnemyFace");
    types.add<FollowTargetByTag>("FollowTargetByTag");
    types.add<WaypointMover>("WaypointMover");
    types.add<FaceNearestEnemy>("FaceNearestEnemy");
    types.add<SkillBtn>("SkillBtn");
    // Its reflect exposes the countdownTime field and the DisableObject operation. That method is
    // private, but reflect may take its address because it is a member of the same class.
    // onFirstFrame starts the delayed call with the string "DisableObject", so that string and the
    // operation's name have to change together.
    types.add<DisableAfterCountdown>("DisableAfterCountdown");
    types.add<Skill3>("Skill3");

    // Touch, gamepad and camera control
    types.add<SwipeCameraController>("SwipeCameraController");
    types.add<SwipeToMouseInput>("SwipeToMouseInput");
    // The lower-case first letter is the class's own spelling, repeated in the string; TouchLook
    // on the next line is a different class.
    types.add<touchCam>("touchCam");
    types.add<TouchLook>("TouchLook");
    types.add<SwipeJoystick>("SwipeJoystick");
    types.add<JoystickPointerOldInput>("JoystickPointerOldInput");
    types.add<UIButtonNavigation>("UIButtonNavigation");
    types.add<UIButtonKeyPress>("UIButtonKeyPress");
    types.add<AutoSelectFirstButton>("AutoSelectFirstButton");
    types.add<ControllerDetector>("ControllerDetector");
    types.add<UIKeyPress>("UIKeyPress");
    types.add<CameraAutoDeactivateOthers>("CameraAutoDeactivateOthers");
    types.add<SmoothFollowRotation>("SmoothFollowRotation");
    types.add<RotateToCameraWhenMoving>("RotateToCameraWhenMoving");
    types.add<TrivetJoystick>("TrivetJoystick");
    types.add<MoveCamera>("MoveCamera");
    types.add<vButtonOnOFF>("vButtonOnOFF");

    // Settings, audio and performance
    types.add<MobileResolutionScaler>("MobileResolutionScaler");
    types.add<Force60FPS>("Force60FPS");
    types.add<TargetFrameRate>("TargetFrameRate");
    types.add<InGameProfiler>("InGameProfiler");
    types.add<SettingsMenu>("SettingsMenu");
    types.add<GraphicsSettingsUI>("GraphicsSettingsUI");
    types.add<QualityLoader>("QualityLoader");
    types.add<ActivateSettingsManagerLayer>("ActivateSettingsManagerLayer");
    types.add<VolumeControl>("VolumeControl");
    types.add<AudioManager>("AudioManager");

    // Localization
    types.add<GameMultiLang>("GameMultiLang");
    // TextTranslator and RichLabelTranslator, like the two drop-downs after them, have similar
    // names but are separate types, so each has its own entry.
    types.add<TextTranslator>("TextTranslator");
    types.add<RichLabelTranslator>("RichLabelTranslator");
    types.add<LangDropDown>("LangDropDown");
    types.add<RichLabelLangDropDown>("RichLabelLangDropDown");

    // Rewarded advertising
    types.add<AdManager>("AdManager");
    // Its reflect lists operations and no fields: LoadRewardedAd and ShowRewardedAd can be reached
    // by name, while the ad unit comes from the engine and not from a field set on the component.
    // AdManager declares no reflect of its own and is added by the same kind of call.
    types.add<RewardedAdController>("RewardedAdController");

    // World events and scripted scenes
    types.add<ActiveEventTrigger>("ActiveEventTrigger");
    types.add<TriggerOnActive>("TriggerOnActive");
    types.add<ShowQuest2>("ShowQuest2");
    types.add<ShowUI>("ShowUI");
    types.add<PlaySound>("PlaySound");
    types.add<RandomSound>("RandomSound");
    types.add<DestroyOnTrigger>("DestroyOnTrigger");
    types.add<Timer>("Timer");
    types.add<Demo>("Demo");
    types.add<DemoTimerManager>("DemoTimerManager");
    types.add<CameraShakeEffect>("CameraShakeEffect");
    types.add<ShakeTrigger>("ShakeTrigger");
    types.add<CameraShake>("CameraShake");
    types.add<ShakeTest>("ShakeTest");
    types.add<Teleport>("Teleport");
    // Teleport, Teleporting and TeleportPad are distinct classes, as are CameraShake and
    // CameraShakeEffect above. With names this close, make sure the class and the string agree on
    // each line.
    types.add<Teleporting>("Teleporting");
    types.add<TeleportPad>("TeleportPad");
    types.add<PinCodeUI>("PinCodeUI");
    types.add<AudioTriggerFadeSwitch>("AudioTriggerFadeSwitch");
    types.add<MissionWaypoint>("MissionWaypoint");
    types.add<Dreamcar01Track>("Dreamcar01Track");
    types.add<Rotator>("Rotator");
    types.add<ChangeTexture>("ChangeTexture");
    types.add<SmoothLightByDistance>("SmoothLightByDistance");
    types.add<UIAnimationReset>("UIAnimationReset");
    types.add<OnClickAnimation>("OnClickAnimation");
    types.add<LightingManager>("LightingManager");
    types.add<PlanarRealtimeReflection>("PlanarRealtimeReflection");
}

} // namespace lantern
