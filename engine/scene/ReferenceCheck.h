#pragma once

#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"

#include <string_view>

namespace lantern {

class Component;

// Whether a reference field holds its object. When it does not, the owner reports it once (until
// the field holds one again), as a warning naming the owner and the field:
// "<Type> on '<object path>': field '<field>' is not set|destroyed; <consequence>."
bool referencePresent(const Component& owner, ReportOnce& reported, bool found, bool assigned,
                      std::string_view field, std::string_view consequence);

template <class T>
T* requireReference(const Component& owner, ReportOnce& reported, const Ref<T>& ref, std::string_view field,
                    std::string_view consequence) {
    T* target = ref.get();
    return referencePresent(owner, reported, target != nullptr, ref.assigned(), field, consequence) ? target
                                                                                                    : nullptr;
}

} // namespace lantern
