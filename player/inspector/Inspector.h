#pragma once

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "player/inspector/FrameTimes.h"
#include "player/inspector/LogPanel.h"
#include "player/inspector/ObjectPanel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace lantern {

class Engine;
class ImguiRenderer;

// The window's inspector, drawn with Dear ImGui over the frame: the scene tree with active
// flags, the selected object's transform and components with every field live and editable
// (through the field editor the tooling uses), the log by level, the frame-time graph by phase,
// and pause, one-frame step and time-scale controls. It has an ImGui context of its own; the
// window feeds it SDL's events, a test feeds it a pointer and text directly.
class Inspector {
public:
    // Needs the GL context current. Null with the reason in `error` when its shader does not build.
    static std::unique_ptr<Inspector> create(Engine& engine, std::string& error);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // In the window: SDL's events go through ImGui's SDL backend. Returns whether the inspector
    // took the event (the game does not see what the inspector's panels are using).
    void attachWindow(SDL_Window* window);
    bool handle(const SDL_Event& event);

    // Tests' input, in pixels from the top left of the drawn area.
    void pointer(float x, float y, bool down);
    void typeText(std::string_view utf8);

    // Whether the loop runs the engine's next frame: always unless paused (and open); paused, once
    // per step asked for.
    bool takeFrame();
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    FrameTimes& times() { return times_; }
    void select(GameObject* object) { selected_ = object; }
    GameObject* selected() const { return selected_.get(); }
    // Where the editor of a field, or the text of a run-time state ("Type.name" of the selected
    // object), was drawn last, in pixels.
    std::optional<PixelBox> fieldBox(std::string_view key) const { return object_.fieldBox(key); }

    // Builds and draws the panels into the bound framebuffer of `width` x `height` pixels, after
    // `realSeconds` since the last draw. Nothing when hidden.
    void draw(int width, int height, double realSeconds);

private:
    Inspector(Engine& engine);
    void drawSceneTree();
    void drawObjectTree(GameObject& object);
    void drawFramePanel();

    Engine* engine_;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImguiRenderer> renderer_;
    SDL_Window* window_ = nullptr;
    FrameTimes times_;
    ObjectPanel object_;
    LogPanel log_;
    Ref<GameObject> selected_;
    bool visible_ = false;
    bool paused_ = false;
    int steps_ = 0; // frames asked for while paused
};

} // namespace lantern
