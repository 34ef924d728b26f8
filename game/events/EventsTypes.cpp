/*
 * Enters the classes of game/events into the type registry that the caller passes in, one add call
 * for each class. A call pairs the class, given as the template argument, with a text name spelled
 * the same way. The function keeps no state and reads nothing back from the registry.
 * LightingPreset has no entry here, being a plain record that LightingManager reaches through its
 * Preset field and not a component.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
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
#include "game/events/ShowWhileInside.h"
#include "game/events/SmoothLightByDistance.h"
#include "game/events/Teleport.h"
#include "game/events/TeleportPad.h"
#include "game/events/Teleporting.h"
#include "game/events/Timer.h"
#include "game/events/TriggerOnActive.h"
#include "game/events/UIAnimationReset.h"

namespace lantern {

// A new class needs both its header among the includes and a line here. Renaming a class does not
// touch its string, so the two have to be kept in step by hand.
void registerEventsTypes(TypeRegistry& types) {
    types.add<ActiveEventTrigger>("ActiveEventTrigger");
    types.add<TriggerOnActive>("TriggerOnActive");
    types.add<ShowQuest2>("ShowQuest2");
    types.add<ShowUI>("ShowUI");
    types.add<ShowWhileInside>("ShowWhileInside");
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
    // These three are separate classes. The compiler does not compare string and class, so
    // add<Teleport>("Teleporting") would still build.
    types.add<Teleport>("Teleport");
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
