#pragma once

namespace lantern {

class Log;

// The inspector's log panel: the engine's kept lines, newest at the bottom, each with its frame
// and game time, coloured by level, with a switch per level.
class LogPanel {
public:
    void draw(const Log& log);

private:
    bool showInfo_ = true;
    bool showWarnings_ = true;
    bool showErrors_ = true;
};

} // namespace lantern
