/*
 * Enters the combat behaviours in the registry, pairing each class with a name. The names are
 * plain strings, separate from the C++ identifiers: renaming a class leaves its registered name as
 * it was until the string is edited too. A behaviour added to this list needs its header included
 * above, since add takes the class itself as a template argument.
 */
#include "game/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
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

namespace lantern {

void registerCombatTypes(TypeRegistry& types) {
    types.add<PlayerHealth>("PlayerHealth");
    types.add<PlayerTakeDamage>("PlayerTakeDamage");
    types.add<EnemyHealth>("EnemyHealth");
    types.add<MeleeAttackJ>("MeleeAttackJ");
    types.add<Enemy_AI>("Enemy_AI");
    types.add<EnemyFollow>("EnemyFollow");
    types.add<EnemyFace>("EnemyFace");
    types.add<FollowTargetByTag>("FollowTargetByTag");
    types.add<WaypointMover>("WaypointMover");
    types.add<FaceNearestEnemy>("FaceNearestEnemy");
    types.add<SkillBtn>("SkillBtn");
    types.add<DisableAfterCountdown>("DisableAfterCountdown");
    types.add<Skill3>("Skill3");
}

} // namespace lantern
