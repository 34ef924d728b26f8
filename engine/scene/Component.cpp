/*
 * Gives a component its access to the engine, its world and the world's scheduler, all reached
 * through owner_. That pointer is null during construction, so apart from runningRoutine these
 * methods need a component already attached to an object. Routines and delayed calls are handed to
 * the scheduler with this component as their owner, which lets them later be stopped by name or
 * all together.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace lantern {

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
Services& Component::services() const {
    return owner_->world().services();
}
Log& Component::log() const {
    return owner_->world().log();
}

void Component::setEnabled(bool enabled) {
    // The world makes the change because live() depends on this flag too; writing enabled_
    // directly would bypass it.
    owner_->world().setEnabled(*this, enabled);
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    // A routine only runs on an active object: starting one elsewhere does nothing.
    if (destroyed_ || !owner_->activeInHierarchy()) {
        log().warning("Routine '{}' not started: '{}' is inactive.", name, owner_->name());
        return {};
    }
    return owner_->world().scheduler().start(this, std::move(routine), std::move(name));
}

void Component::stopRoutine(RoutineHandle handle) {
    owner_->world().scheduler().stop(handle);
}
void Component::stopRoutine(std::string_view name) {
    owner_->world().scheduler().stop(this, name);
}
void Component::stopAllRoutines() {
    owner_->world().scheduler().stopRoutines(this);
}
const std::string* Component::runningRoutine(RoutineHandle handle) const {
    // A component made for the reference (its defaults) has no object and runs nothing.
    return owner_ && handle.valid() ? owner_->world().scheduler().runningName(handle) : nullptr;
}

void Component::invoke(std::string operation, float delay) {
    // After destruction the request is dropped without a warning, unlike startRoutine.
    if (!destroyed_)
        owner_->world().scheduler().invoke(this, std::move(operation), delay);
}

void Component::invokeRepeating(std::string operation, float delay, float repeatRate) {
    // Negative rates are raised to 0: -1.5 is passed on as 0, 0.5 unchanged.
    if (!destroyed_)
        owner_->world().scheduler().invoke(this, std::move(operation), delay,
                                           repeatRate < 0.0f ? 0.0f : repeatRate);
}

void Component::cancelInvoke(std::string_view operation) {
    owner_->world().scheduler().cancelInvoke(this, operation);
}
void Component::cancelInvokes() {
    owner_->world().scheduler().cancelInvokes(this);
}
bool Component::isInvoking(std::string_view operation) const {
    return owner_->world().scheduler().invoking(const_cast<Component*>(this), operation);
}

} // namespace lantern
