/*
 * Shows the tail of the engine's log in a scrolling child window, coloured by level. The three
 * checkboxes write straight to the panel's flags, so a change already filters the lines laid out
 * later in the same draw.
 */
#include "player/inspector/LogPanel.h"

#include "engine/core/Log.h"

#include <imgui.h>

namespace lantern {

namespace {

constexpr std::size_t kShownLines = 400;

ImVec4 levelColour(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return ImVec4(1.0f, 0.42f, 0.38f, 1.0f);
    case LogLevel::Warning:
        return ImVec4(1.0f, 0.82f, 0.35f, 1.0f);
    case LogLevel::Info:
        break;
    }
    // Info leaves the switch to end here, so a value outside the listed levels also gets a usable
    // colour.
    return ImVec4(0.85f, 0.85f, 0.85f, 1.0f);
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "error";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Info:
        break;
    }
    return "info";
}

} // namespace

void LogPanel::draw(const Log& log) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(10.0f, display.y - 190.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.55f, 180.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) {
        ImGui::Checkbox("info", &showInfo_);
        ImGui::SameLine();
        ImGui::Checkbox("warnings", &showWarnings_);
        ImGui::SameLine();
        ImGui::Checkbox("errors", &showErrors_);
        ImGui::Separator();
        ImGui::BeginChild("lines");
        // The newest lines only: the log keeps thousands, and a frame need not lay them all out.
        const auto& lines = log.lines();
        // With 1000 lines, first is 600; with 400 or fewer it is 0, which also avoids unsigned
        // wrap-around. The limit applies before the level filter, so fewer lines may appear.
        const std::size_t first = lines.size() > kShownLines ? lines.size() - kShownLines : 0;
        for (std::size_t i = first; i < lines.size(); ++i) {
            const LogLine& line = lines[i];
            const bool shown = line.level == LogLevel::Error     ? showErrors_
                               : line.level == LogLevel::Warning ? showWarnings_
                                                                 : showInfo_;
            if (!shown)
                continue;
            ImGui::PushStyleColor(ImGuiCol_Text, levelColour(line.level));
            // The message is an argument, not the format, so a percent sign in it prints as it is.
            ImGui::Text("frame %lld t=%.3f %s %s", static_cast<long long>(line.frame), line.gameTime,
                        levelName(line.level), line.text.c_str());
            ImGui::PopStyleColor();
        }
        // Follow the newest line unless the user scrolled up to read.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY())
            ImGui::SetScrollHereY(1.0f);
        // EndChild() is due whatever BeginChild() returned.
        ImGui::EndChild();
    }
    ImGui::End();
}

} // namespace lantern
