#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>

namespace lantern {

// The engine's services by type. The engine's own parts in the folders below the engine facade
// (engine/runtime/Engine.h) cannot include the facade, so they find the service they work with
// here: a Rigidbody asks for the PhysicsWorld, a Button for the UiSystem. Game code uses the
// facade's accessors instead. A lookup is an index into a fixed table: no hashing, no search.
class Services {
public:
    template <class T> void provide(T& service) { slots_[slot<T>()] = &service; }

    // The service of type T; providing every service it has is the engine's job, so asking for
    // one it does not have is a programming error.
    template <class T> T& get() const {
        void* service = slots_[slot<T>()];
        assert(service && "service not provided");
        return *static_cast<T*>(service);
    }

private:
    static constexpr std::size_t kCapacity = 32;

    // One slot per service type, numbered in the order the types are first used.
    template <class T> static std::size_t slot() {
        static const std::size_t index = nextSlot();
        return index;
    }
    static std::size_t nextSlot() {
        static std::atomic<std::size_t> next{0};
        const std::size_t index = next++;
        assert(index < kCapacity && "more service types than slots");
        return index;
    }

    std::array<void*, kCapacity> slots_{};
};

} // namespace lantern
