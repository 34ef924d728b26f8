#pragma once

#include <utility>
#include <vector>

namespace lantern {

// One mode of the display: pixels and refresh rate (Hz).
struct ScreenMode {
    int width = 1920;
    int height = 1080;
    int refreshRate = 60;
    friend bool operator==(const ScreenMode&, const ScreenMode&) = default;
};

// The screen (or window) the game draws to, in pixels, and the display behind it. Devices and
// scripts set its size; a rotation of the device swaps width and height. The display's modes come
// from the project (the manifest's "display" member) or the window; headless, a resolution
// request takes effect at once.
class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Sizes below 1 pixel are clamped to 1 so that aspect ratios stay finite.
    void setSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
        ++version_;
    }
    // The device turns between portrait and landscape: the screen's width and height swap, and
    // so do the display's current mode's, as a phone's do.
    void rotate() {
        std::swap(currentMode_.width, currentMode_.height);
        setSize(height_, width_);
    }
    // Bumped on every size change, so readers can notice one without a callback.
    unsigned version() const { return version_; }

    // The display's own current mode (not the game's resolution) and the modes it supports.
    const ScreenMode& currentMode() const { return currentMode_; }
    const std::vector<ScreenMode>& supportedModes() const { return modes_; }
    // Sets the display (the project or the window does); the screen takes the current mode's size.
    void setDisplay(const ScreenMode& current, std::vector<ScreenMode> modes);

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on) { fullScreen_ = on; }
    // A resolution request: the screen takes that size (clamped to at least 1 pixel) and mode.
    void setResolution(int width, int height, bool fullScreen);

    // Frames per second the frame pacing aims at; -1 for the platform's default.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Vertical blanks to wait per frame: 0 off, 1 every blank.
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }

private:
    int width_ = 1920;
    int height_ = 1080;
    unsigned version_ = 0;
    ScreenMode currentMode_;
    std::vector<ScreenMode> modes_{ScreenMode{}};
    bool fullScreen_ = true;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
};

} // namespace lantern
