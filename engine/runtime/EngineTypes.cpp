/*
 * Fills the registry it is given with the engine's component types, pairing each C++ class with a
 * text name. The field editor finds a type by such a name when a reference carries a "component"
 * member, so the strings are part of the data format: once one changes, data that still uses the
 * old name no longer resolves. Nothing is kept here between calls; the registry holds the result.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace lantern {

void registerEngineTypes(TypeRegistry& types) {
    // Class and string are given separately, so a class can be renamed in code without touching
    // data as long as its string stays the same.
    types.add<Button>("Button");
    types.add<Dropdown>("Dropdown");
    types.add<EventLog>("EventLog");
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<CharacterController>("CharacterController");
    types.add<Rigidbody>("Rigidbody");
    types.add<HingeJoint>("HingeJoint");
    types.add<Camera>("Camera");
    types.add<Light>("Light");
    types.add<Renderer>("Renderer");
    types.add<MeshFilter>("MeshFilter");
    types.add<Skybox>("Skybox");
    types.add<FlareLayer>("FlareLayer");
    types.add<Image>("Image");
    types.add<Text>("Text");
    types.add<AudioSource>("AudioSource");
    types.add<Slider>("Slider");
    types.add<ParticleSystem>("ParticleSystem");
    types.add<NavMeshAgent>("NavMeshAgent");
    types.add<RectTransform>("RectTransform");
    types.add<Canvas>("Canvas");
    types.add<AudioMixer>("AudioMixer");
    types.add<Toggle>("Toggle");
    types.add<RichLabel>("RichLabel");
    // This class has no include of its own; its definition arrives through one of the headers
    // above.
    types.add<RichLabelDropdown>("RichLabelDropdown");
    types.add<Animator>("Animator");
}

} // namespace lantern
