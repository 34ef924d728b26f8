#include "engine/app/Screen.h"

namespace lantern {

void Screen::setDisplay(const ScreenMode& current, std::vector<ScreenMode> modes) {
    currentMode_ = current;
    modes_ = std::move(modes);
    // A display always offers at least the mode it is in.
    if (modes_.empty())
        modes_.push_back(current);
    setSize(current.width, current.height);
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    // Headless there is no window to resize later: the request takes effect at once.
    setSize(width, height);
    fullScreen_ = fullScreen;
}

} // namespace lantern
