/*
 * Requests a screen resolution scaled from the display's current mode and repeats the request when
 * the screen size changes. Each frame compares the size with the pair read back after the last
 * request, and a difference leads to applyScale.
 */
#include "game/settings/MobileResolutionScaler.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <optional>

namespace lantern {

namespace {

// scale × pixels in single precision, rounded half to even (the default rounding mode); none when
// the product is no usable pixel count.
std::optional<int> scaledPixels(float scale, int pixels) {
    const float product = std::nearbyint(scale * static_cast<float>(pixels));
    // Negated so that NaN, which fails both comparisons, is refused too; the upper bound keeps the
    // cast to int in range.
    if (!(product >= 0.0f && product <= 1.0e9f))
        return std::nullopt;
    return static_cast<int>(product);
}

} // namespace

void MobileResolutionScaler::onFirstFrame() {
    applyScale();
}

void MobileResolutionScaler::onFrame(float /*dt*/) {
    const Screen& screen = engine().screen();
    if (screen.width() != lastWidth_ || screen.height() != lastHeight_)
        applyScale();
}

void MobileResolutionScaler::applyScale() {
    Screen& screen = engine().screen();
    const ScreenMode& mode = screen.currentMode();
    const std::optional<int> width = scaledPixels(resolutionScale, mode.width);
    const std::optional<int> height = scaledPixels(resolutionScale, mode.height);
    // The scale is tested as well as the products: a scale of 0 gives a pixel count of 0, which
    // scaledPixels accepts.
    if (!width || !height || !(resolutionScale > 0.0f)) {
        reportProblemOnce(*this, reported_, "resolutionScale", Outcome::NotDone,
                          "resolutionScale {} is not a fraction above 0; the resolution is left as it is",
                          resolutionScale);
        // The last size stays as it was, so onFrame may come back here every frame; reporting once
        // keeps the log short.
        return;
    }
    reported_.clear("resolutionScale");

    screen.setResolution(*width, *height, true);
    // Read back rather than copied from the request: if the screen settled on another size,
    // comparing with the request would apply the scale every frame.
    lastWidth_ = screen.width();
    lastHeight_ = screen.height();
    log().info("[ResolutionScaler] Set resolution: {}x{}", *width, *height);
}

} // namespace lantern
