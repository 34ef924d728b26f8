/*
 * Keeps the list of quality level names and the index in use, clamping the starting level but
 * refusing a later one that is out of range.
 */
#include "engine/app/QualitySettings.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace lantern {

void QualitySettings::configure(std::vector<std::string> names, int startLevel) {
    names_ = std::move(names);
    // With three names, a start level of 7 becomes 2. An empty list is handled apart because its
    // upper bound would be -1, below the lower one.
    level_ = names_.empty() ? 0 : std::clamp(startLevel, 0, static_cast<int>(names_.size()) - 1);
}

void QualitySettings::setLevel(int level, bool applyExpensiveChanges) {
    if (level < 0 || level >= static_cast<int>(names_.size())) {
        if (names_.empty())
            log_->warning("Quality level {} refused: no quality levels are defined; the level stays {}.",
                          level, level_);
        else
            log_->warning("Quality level {} refused: the levels are 0..{}; the level stays {}.", level,
                          names_.size() - 1, level_);
        return;
    }
    level_ = level;
    expensiveApplied_ = applyExpensiveChanges;
}

} // namespace lantern
