#pragma once

namespace lantern {

// The screen (or window) the game draws to, in pixels. Devices and scripts set its size; a
// rotation of the device swaps width and height.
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
    // Bumped on every size change, so readers can notice one without a callback.
    unsigned version() const { return version_; }

private:
    int width_ = 1920;
    int height_ = 1080;
    unsigned version_ = 0;
};

} // namespace lantern
