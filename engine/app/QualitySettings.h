#pragma once

#include <string>
#include <vector>

namespace lantern {

class Log;

// The graphics quality levels the project names (the manifest's "quality" member), lowest first,
// and the one in use. Headless nothing is drawn; the window reads the level.
class QualitySettings {
public:
    explicit QualitySettings(Log& log) : log_(&log) {}

    const std::vector<std::string>& names() const { return names_; }
    // Names the levels and picks the starting one (clamped into the list).
    void configure(std::vector<std::string> names, int startLevel);

    int level() const { return level_; }
    // A level outside the list is refused with a warning naming it; the level stays.
    // applyExpensiveChanges only matters to the window (anti-aliasing is rebuilt at once).
    void setLevel(int level, bool applyExpensiveChanges = true);
    // Whether the last change asked for the expensive changes at once.
    bool expensiveChangesApplied() const { return expensiveApplied_; }

    // Lights drawn per pixel at most (the rest per vertex); a negative count is taken as 0.
    int pixelLightCount() const { return pixelLightCount_; }
    void setPixelLightCount(int count) { pixelLightCount_ = count < 0 ? 0 : count; }

private:
    Log* log_;
    std::vector<std::string> names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int level_ = 3;
    bool expensiveApplied_ = true;
    int pixelLightCount_ = 4;
};

} // namespace lantern
