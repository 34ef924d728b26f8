/*
 * Runs the debugging panels over the game's picture and lets them hold back the engine's frames.
 * The engine's phase listener feeds times_, input arrives through handle() or through pointer()
 * and typeText(), and draw() builds the panels from the live engine state and passes the result to
 * the renderer. The panels change paused_, steps_ and selected_ while they are being built;
 * takeFrame() reads the first two to decide whether the next engine frame runs. ImGui works on a
 * global current context, so the public calls that use it select context_ first.
 */
#include "player/inspector/Inspector.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "player/inspector/ImguiRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <array>

namespace lantern {

namespace {

constexpr std::array<ImU32, FrameTimes::kPhases> kPhaseColours{
    IM_COL32(90, 160, 230, 255),  // input
    IM_COL32(230, 150, 60, 255),  // physics
    IM_COL32(110, 200, 110, 255), // ticks
    IM_COL32(200, 110, 200, 255), // routines
    IM_COL32(230, 220, 90, 255),  // rendering
    IM_COL32(150, 150, 150, 255), // end of frame
};

// Tall enough for a frame of 1/30 s; longer frames are clipped at the top.
constexpr float kGraphMilliseconds = 33.3f;

double steadySeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

Inspector::Inspector(Engine& engine) : engine_(&engine), times_(steadySeconds) {}

std::unique_ptr<Inspector> Inspector::create(Engine& engine, std::string& error) {
    std::unique_ptr<Inspector> inspector(new Inspector(engine));
    inspector->context_ = ImGui::CreateContext();
    // The style, the font atlas and the IO settings below all belong to the current context, so it
    // is selected before any of them is touched.
    ImGui::SetCurrentContext(inspector->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the inspector writes no file into the player's folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    inspector->renderer_ = ImguiRenderer::create(error);
    if (!inspector->renderer_)
        return nullptr;
    // The listener keeps a raw pointer to the times_ member. That holds because the inspector
    // lives on the heap, cannot be copied, and clears the listener in its destructor.
    FrameTimes* times = &inspector->times_;
    engine.setPhaseListener([times](FramePhase phase) { times->mark(phase); });
    return inspector;
}

// The listener goes first, as it points into this object. The SDL backend and the renderer are
// released while the ImGui context still exists, and the backend is shut down only if
// attachWindow() started it.
Inspector::~Inspector() {
    engine_->setPhaseListener(nullptr);
    ImGui::SetCurrentContext(context_);
    if (window_)
        ImGui_ImplSDL2_Shutdown();
    renderer_.reset();
    ImGui::DestroyContext(context_);
}

void Inspector::attachWindow(SDL_Window* window) {
    ImGui::SetCurrentContext(context_);
    window_ = window;
    ImGui_ImplSDL2_InitForOpenGL(window, nullptr);
}

bool Inspector::handle(const SDL_Event& event) {
    if (!visible_ || !window_)
        return false;
    ImGui::SetCurrentContext(context_);
    // ImGui gets the event even when the result is false. The capture flags read below were worked
    // out by the last NewFrame, so they describe the panels as last drawn.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void Inspector::pointer(float x, float y, bool down) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Only stored here: the next draw() turns it into hovering and clicks. The button stays down
    // until a call passes false, so a click needs a draw between press and release.
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = down;
}

void Inspector::typeText(std::string_view utf8) {
    ImGui::SetCurrentContext(context_);
    // A string_view need not end in a null, which the ImGui call relies on, hence the copy.
    ImGui::GetIO().AddInputCharactersUTF8(std::string(utf8).c_str());
}

bool Inspector::takeFrame() {
    // Closing the inspector lets the game run: no pause stays behind with nothing to undo it.
    if (!paused_ || !visible_)
        return true;
    // Each step lets one frame through: paused with steps_ at 2, three calls return true, true,
    // false.
    if (steps_ == 0)
        return false;
    --steps_;
    return true;
}

void Inspector::draw(int width, int height, double realSeconds) {
    if (!visible_)
        return;
    ImGui::SetCurrentContext(context_);
    // The backend fills in the display size and mouse state, so it has to run before
    // ImGui::NewFrame reads them.
    if (window_)
        ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The backend gives points and their scale; without it, points are pixels.
    if (!window_) {
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    }
    // ImGui needs a time step above zero, and the upper bound keeps a long stall from arriving as
    // one huge step: 0 s becomes 0.0001 and 5 s becomes 0.25.
    io.DeltaTime = static_cast<float>(std::clamp(realSeconds, 1.0e-4, 0.25));
    ImGui::NewFrame();
    drawSceneTree();
    object_.draw(selected_.get());
    log_.draw(engine_->log());
    drawFramePanel();
    ImGui::Render();
    renderer_->draw(*ImGui::GetDrawData(), width, height);
}

void Inspector::drawSceneTree() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f), ImGuiCond_FirstUseEver);
    // The height leaves room for the panels along the bottom: on a 720-point display it is 510, so
    // the tree ends at 520 and the log starts at 530.
    ImGui::SetNextWindowSize(ImVec2(260.0f, std::max(display.y - 210.0f, 120.0f)), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) {
        for (Scene* scene : engine_->world().scenes()) {
            if (scene->roots.empty())
                continue;
            // The scene's address is the node's id, so scenes with equal names open and close
            // separately.
            if (!ImGui::TreeNodeEx(scene, ImGuiTreeNodeFlags_DefaultOpen, "%s", scene->name.c_str()))
                continue;
            for (const auto& root : scene->roots)
                drawObjectTree(*root);
            ImGui::TreePop();
        }
    }
    // End() must be called even when Begin() returned false for a collapsed window.
    ImGui::End();
}

void Inspector::drawObjectTree(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty())
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object)
        flags |= ImGuiTreeNodeFlags_Selected;
    // Inactive objects are greyed, as their flag says.
    if (!object.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    // The same test as for the push, so the style stack stays balanced and the children do not
    // inherit the grey.
    if (!object.activeInHierarchy())
        ImGui::PopStyleColor();
    // These queries refer to the item submitted last, so they must come before the children are
    // drawn. A click on the arrow opens or closes the node without selecting it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        selected_ = &object;
    if (!open)
        return;
    for (const auto& child : object.children())
        drawObjectTree(*child);
    // Reached only for an open node; a closed one pushed nothing to pop.
    ImGui::TreePop();
}

void Inspector::drawFramePanel() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.55f + 20.0f, display.y - 190.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.45f - 30.0f, 180.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) {
        ImGui::Checkbox("pause", &paused_);
        ImGui::SameLine();
        if (ImGui::Button("step")) {
            // Pressing step while the game runs pauses it as well, so exactly the requested frames
            // follow.
            paused_ = true;
            ++steps_;
        }
        ImGui::SameLine();
        Time& time = engine_->time();
        float scale = time.timeScale();
        ImGui::SetNextItemWidth(120.0f);
        // Written back only when the slider moves, so a scale set elsewhere is not overwritten by
        // the rounded display.
        if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f"))
            time.setTimeScale(scale);
        ImGui::Text("frame %lld  game time %.2f s", static_cast<long long>(time.frameCount()),
                    time.gameTime());

        // Before the first completed frame this is the all-zero frame, so the figures read 0.00.
        const FrameTimes::Frame& last = times_.frame(0);
        for (int phase = 0; phase < FrameTimes::kPhases; ++phase) {
            if (phase % 3 != 0)
                ImGui::SameLine();
            ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(kPhaseColours[static_cast<std::size_t>(phase)]),
                               "%s %.2f", FrameTimes::phaseName(phase),
                               static_cast<double>(last.milliseconds[static_cast<std::size_t>(phase)]));
        }
        // One column per frame, newest at the right, its phases stacked from the bottom.
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 50.0f),
                          std::max(ImGui::GetContentRegionAvail().y, 40.0f));
        ImDrawList& draw = *ImGui::GetWindowDrawList();
        draw.AddRectFilled(origin, ImVec2(origin.x + size.x, origin.y + size.y), IM_COL32(25, 25, 30, 255));
        const float column = size.x / static_cast<float>(FrameTimes::kFrames);
        const float perMs = size.y / kGraphMilliseconds;
        for (int ago = 0; ago < times_.count(); ++ago) {
            const FrameTimes::Frame& f = times_.frame(ago);
            // Age 0 touches the right edge: with the graph 480 wide a column is 2, and age 3 ends
            // 6 from the right.
            const float x1 = origin.x + size.x - static_cast<float>(ago) * column;
            float y = origin.y + size.y;
            // y climbs from the bottom as phases stack: at height 150 one millisecond is about
            // 4.5, so a 2 ms phase adds 9. Once the top is reached, the remaining phases are
            // skipped.
            for (int phase = 0; phase < FrameTimes::kPhases && y > origin.y; ++phase) {
                const float top =
                    std::max(origin.y, y - f.milliseconds[static_cast<std::size_t>(phase)] * perMs);
                draw.AddRectFilled(ImVec2(x1 - column, top), ImVec2(x1, y),
                                   kPhaseColours[static_cast<std::size_t>(phase)]);
                y = top;
            }
        }
        // The line of a 60 Hz frame.
        const float line = origin.y + size.y - 16.7f * perMs;
        draw.AddLine(ImVec2(origin.x, line), ImVec2(origin.x + size.x, line), IM_COL32(255, 255, 255, 90));
        // Drawing through the draw list does not move the layout cursor, so this claims the
        // graph's area in the window.
        ImGui::Dummy(size);
    }
    ImGui::End();
}

} // namespace lantern
