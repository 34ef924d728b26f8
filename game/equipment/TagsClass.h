/*
 * Holds three tag names as strings with defaults, which reflect exposes as fields marked
 * FieldNames::Tag. The field names are separate literals, so a renamed member keeps its old
 * reflected name until the literal is changed too.
 */
#pragma once

#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// The scene-object tags that make an object grabbable, one per grab profile.
struct TagsClass {
    static constexpr const char* kRecordName = "TagsClass";

    std::string m_InteractTag = "Interact";
    std::string m_InteractItemsTag = "InteractItem";
    std::string m_DoorsTag = "Door";

    static void reflect(RecordBuilder<TagsClass>& r) {
        r.field("m_InteractTag", &TagsClass::m_InteractTag, "tag of grabbable objects", FieldNames::Tag)
            .field("m_InteractItemsTag", &TagsClass::m_InteractItemsTag, "tag of grabbable items",
                   FieldNames::Tag)
            .field("m_DoorsTag", &TagsClass::m_DoorsTag, "tag of doors", FieldNames::Tag);
    }
};

} // namespace lantern
