#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lantern {

class Component;
class GameObject;
struct FieldInfo;

// A rectangle of the drawn area in pixels from the top left.
struct PixelBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// The inspector's panel of one object: its name, path and active flag, its transform, and each
// component with its enabled flag, every registered field and its run-time state, shown live. A field's text
// is the value as a dump prints it; edited and left (or Enter), it goes through the field editor the tooling
// uses (read as JSON, or as a string when it is not JSON), which logs what it refuses and runs the
// component's values-changed callback.
class ObjectPanel {
public:
    void draw(GameObject* object);
    // Where each field's editor or state's text ("Type.name") was drawn in the last draw.
    std::optional<PixelBox> fieldBox(std::string_view key) const;

private:
    void drawTransform(GameObject& object);
    void drawComponent(Component& component, int index);
    void drawField(Component& component, const FieldInfo& field, const std::string& key);
    void drawState(const Component& component, const FieldInfo& state, const std::string& key);

    std::string editing_; // the key of the field being edited, empty when none is
    std::string editBuffer_;
    std::string scratch_;
    std::unordered_map<std::string, PixelBox> boxes_;
};

} // namespace lantern
