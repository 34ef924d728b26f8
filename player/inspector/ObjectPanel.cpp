/*
 * Draws one object into an ImGui window and writes changes straight back to it. Each draw rebuilds
 * the window from the live object: the header, then the transform, then each component with its
 * fields and state. Only the text of the field being edited survives between draws, in
 * editBuffer_, tied to its field by the key in editing_. The boxes gathered while drawing answer
 * fieldBox until the next draw clears them.
 */
#include "player/inspector/ObjectPanel.h"

#include "engine/files/Json.h"
#include "engine/runtime/FieldEditor.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace lantern {

namespace {

// A text the user typed: JSON where it reads as JSON, otherwise the text itself as a string, so a
// name can be typed without its quotes.
Value typedValue(const std::string& text) {
    // The parse error is dropped, since failing to parse just means plain text. Typing 12 gives a
    // number and Door a string; a string that reads as JSON needs its quotes, as in "12".
    std::string error;
    if (std::optional<Value> value = parseJson(text, error))
        return std::move(*value);
    return Value(text);
}

// Edits a copy of the vector and writes `out` only when the user changed it in this frame, so
// callers may use `out` only after a true result.
bool dragVector(const char* label, Vec3 value, float speed, Vec3& out) {
    float v[3] = {value.x, value.y, value.z};
    if (!ImGui::DragFloat3(label, v, speed))
        return false;
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

} // namespace

void ObjectPanel::draw(GameObject* object) {
    // Cleared before anything is drawn, so a field under a closed header, or of an object no
    // longer shown, has no box.
    boxes_.clear();
    // The right side down to the bottom panels (the log and the frame graph, 180 points tall).
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - 420.0f, 10.0f), ImGuiCond_FirstUseEver);
    // On a display 800 high the window is 590 tall and ends at y = 600. The floor of 120 takes
    // over below a height of 330. Both settings apply only on first use, so a window the user
    // moved stays put.
    ImGui::SetNextWindowSize(ImVec2(410.0f, std::max(display.y - 210.0f, 120.0f)), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Object")) {
        if (!object) {
            ImGui::TextDisabled("Select an object in the scene tree.");
        } else {
            bool active = object->activeSelf();
            if (ImGui::Checkbox("##active", &active))
                object->setActive(active);
            ImGui::SameLine();
            ImGui::TextUnformatted(object->name().c_str());
            ImGui::TextDisabled("%s", object->path().c_str());
            drawTransform(*object);
            int index = 0;
            for (const auto& component : object->components())
                drawComponent(*component, index++);
        }
    }
    // ImGui wants End for every Begin, even when Begin returned false, so this stays outside the
    // if.
    ImGui::End();
}

// Reads each vector afresh from the transform and calls a setter only for the one dragged, so an
// untouched transform is never written.
void ObjectPanel::drawTransform(GameObject& object) {
    if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    Transform& t = object.transform();
    Vec3 changed;
    if (dragVector("position", t.localPosition(), 0.05f, changed))
        t.setLocalPosition(changed);
    if (dragVector("rotation", t.localEulerAngles(), 0.5f, changed))
        t.setLocalEulerAngles(changed);
    if (dragVector("scale", t.localScale(), 0.01f, changed))
        t.setLocalScale(changed);
}

void ObjectPanel::drawComponent(Component& component, int index) {
    const TypeInfo& type = component.type();
    // Labels such as "##enabled" repeat in each component, and ImGui tells widgets apart by label
    // and ID stack. The index keeps them distinct, and PopID must run whether or not the header is
    // open.
    ImGui::PushID(index);
    const bool open = ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 20.0f);
    bool enabled = component.enabled();
    if (ImGui::Checkbox("##enabled", &enabled))
        component.setEnabled(enabled);
    if (open) {
        for (const FieldInfo& field : type.fields)
            drawField(component, field, type.name + "." + field.name);
        for (const FieldInfo& state : type.state)
            drawState(component, state, type.name + "." + state.name);
        if (type.fields.empty() && type.state.empty())
            ImGui::TextDisabled("no fields");
    }
    ImGui::PopID();
}

void ObjectPanel::drawField(Component& component, const FieldInfo& field, const std::string& key) {
    // While a field is edited, ImGui edits its own copy; the text passed in is what it writes back.
    std::string& text = editing_ == key ? editBuffer_ : (scratch_ = field.format(&component));
    // A negative width leaves that many pixels free at the right, here for the field's label.
    ImGui::SetNextItemWidth(-140.0f);
    ImGui::InputText(field.name.c_str(), &text, ImGuiInputTextFlags_AutoSelectAll);
    // The item queries from here on refer to the last widget drawn, so no other widget may come
    // between them and the InputText.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::GetItemRectSize();
    boxes_[key] = PixelBox{min.x, min.y, size.x, size.y};
    if (ImGui::IsItemActivated()) {
        editing_ = key;
        // In this frame `text` still refers to scratch_, which the next field drawn overwrites, so
        // the text is copied out now.
        editBuffer_ = text;
    }
    if (ImGui::IsItemDeactivated() && editing_ == key) {
        // Leaving a field without having edited it sets nothing.
        if (ImGui::IsItemDeactivatedAfterEdit())
            setFields(component, {{field.name, typedValue(editBuffer_)}});
        editing_.clear();
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s: %s", field.typeName.c_str(), field.description.c_str());
}

// Run-time state is shown, never set: nothing but the behaviour itself writes it.
void ObjectPanel::drawState(const Component& component, const FieldInfo& state, const std::string& key) {
    ImGui::TextDisabled("%s", state.name.c_str());
    // Values start in a column at 35% of the width: 140 pixels in when 400 are available.
    ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.35f);
    ImGui::TextWrapped("%s", state.format(&component).c_str());
    // The box covers the value's text, not the name to its left, and the tooltip shows over the
    // same area.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::GetItemRectSize();
    boxes_[key] = PixelBox{min.x, min.y, size.x, size.y};
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("state (%s): %s", state.typeName.c_str(), state.description.c_str());
}

// Looks the key up among the boxes of the last draw; a key that was not drawn gives nullopt. The
// map is keyed by std::string, hence the copy.
std::optional<PixelBox> ObjectPanel::fieldBox(std::string_view key) const {
    const auto it = boxes_.find(std::string(key));
    if (it == boxes_.end())
        return std::nullopt;
    return it->second;
}

} // namespace lantern
