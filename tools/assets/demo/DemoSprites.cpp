// The pictures of the HUD and menus: the flashlight's 21 battery pictures, the two crosshairs,
// panels and buttons drawn for nine-slice scaling (their corners inside the border the manifest
// gives them) with the button's highlight and the selection frame, the joystick and its knob, the action
// buttons' icons and the loading bar.

#include "tools/assets/demo/DemoAssets.h"
#include "tools/assets/demo/Raster.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lantern::tools {

namespace {

constexpr float kPi = 3.14159265f;
constexpr Rgba kInk{0.07f, 0.08f, 0.11f, 1};  // outlines, so light shapes read on a light scene
constexpr Rgba kGold{0.98f, 0.78f, 0.36f, 1}; // the lantern's warm light: rims and highlights
constexpr Rgba kWhite{0.96f, 0.96f, 0.94f, 1};

Rgba withAlpha(Rgba c, float alpha) {
    c[3] = alpha;
    return c;
}

// 64 x 32, the terminal on the right. `percent` of the body filled; 0 is the empty, red picture.
std::string battery(int percent) {
    Raster r(64, 32);
    const bool empty = percent == 0;
    const Rgba rim = empty ? Rgba{0.92f, 0.18f, 0.14f, 1} : Rgba{0.88f, 0.90f, 0.92f, 1};
    r.fillRoundRect(1, 3, 57, 29, 5, kInk);
    r.fillRoundRect(3, 5, 55, 27, 4, rim);
    r.fillRoundRect(6, 8, 52, 24, 2, {0.10f, 0.11f, 0.13f, 1});
    r.fillRoundRect(55, 10, 62, 22, 2, kInk);
    r.fillRoundRect(55, 12, 60, 20, 1.5f, rim);
    if (empty) { // a warning mark in the empty body
        r.line(29, 11, 29, 17, 3, rim);
        r.fillCircle(29, 21, 1.8f, rim);
        return r.png();
    }
    const Rgba level = percent > 50   ? Rgba{0.30f, 0.85f, 0.32f, 1}
                       : percent > 20 ? Rgba{0.96f, 0.80f, 0.20f, 1}
                                      : Rgba{0.96f, 0.45f, 0.15f, 1};
    const float right = 8.0f + 42.0f * static_cast<float>(percent) / 100.0f;
    r.fillRect(8, 10, right, 22, level);
    r.fillRect(8, 10, right, 13, mix(level, kWhite, 0.45f)); // a sheen along the top
    return r.png();
}

// 32 x 32: a small ring and dot, light with a dark outline so it shows on any background.
std::string crosshair() {
    Raster r(32, 32);
    r.ring(16, 16, 7, 4.5f, withAlpha(kInk, 0.8f));
    r.fillCircle(16, 16, 3, withAlpha(kInk, 0.8f));
    r.ring(16, 16, 7, 2.5f, {1, 1, 1, 1});
    r.fillCircle(16, 16, 2, {1, 1, 1, 1});
    return r.png();
}

// 48 x 48: the use reticle, a gold ring with four ticks pointing in: "this can be used".
std::string useCrosshair() {
    Raster r(48, 48);
    for (const Rgba& c : {withAlpha(kInk, 0.8f), kGold}) {
        const float t = c == kGold ? 2.2f : 5.0f;
        r.ring(24, 24, 14, t, c);
        r.line(24, 3, 24, 12, t, c);
        r.line(24, 36, 24, 45, t, c);
        r.line(3, 24, 12, 24, t, c);
        r.line(36, 24, 45, 24, t, c);
    }
    r.fillCircle(24, 24, 2.5f, kGold);
    return r.png();
}

// 96 x 96, nine-slice border 24: a dark translucent panel with a gold rim and rounded corners.
std::string panel() {
    Raster r(96, 96);
    r.fillRoundRect(0, 0, 96, 96, 18, withAlpha(kInk, 0.9f));
    r.fillRoundRect(3, 3, 93, 93, 15, withAlpha(kGold, 0.85f));
    r.fillRoundRect(6, 6, 90, 90, 12, {0.10f, 0.12f, 0.17f, 0.92f});
    return r.png();
}

// 128 x 48, nine-slice border 16: a raised button, lit from above; pressed, it is darker and
// lit from below, as if pushed in.
std::string button(bool pressed) {
    Raster r(128, 48);
    const Rgba top = pressed ? Rgba{0.14f, 0.20f, 0.28f, 1} : Rgba{0.30f, 0.42f, 0.56f, 1};
    const Rgba bottom = pressed ? Rgba{0.22f, 0.30f, 0.40f, 1} : Rgba{0.16f, 0.23f, 0.33f, 1};
    r.fillRoundRect(0, 0, 128, 48, 13, kInk);
    r.fillRoundRect(2, 2, 126, 46, 11, pressed ? mix(kGold, kInk, 0.35f) : kGold);
    Raster face(128, 48);
    face.shadeAll([&](float, float y) { return mix(top, bottom, std::clamp((y - 5) / 38, 0.0f, 1.0f)); });
    r.paintInside(face, [](float x, float y) { return roundRectDistance(x, y, 5, 5, 123, 43, 8); });
    return r.png();
}

// 128 x 48, nine-slice border 16, white (the scene tints it): the button's face alone, to lay over
// a button (the skill button's cooldown gauge) without covering its rim or rounded corners.
std::string buttonHighlight() {
    Raster r(128, 48);
    r.fillRoundRect(5, 5, 123, 43, 8, kWhite);
    return r.png();
}

// 128 x 48, nine-slice border 16, white (tinted by the view): a 4-pixel frame around the button's
// rounded outline, drawn over whatever is selected.
std::string selectionFrame() {
    Raster r(128, 48);
    r.drawShape(
        [](float x, float y) {
            return std::max(roundRectDistance(x, y, 0, 0, 128, 48, 13),
                            -roundRectDistance(x, y, 4, 4, 124, 44, 9));
        },
        {1, 1, 1, 1});
    return r.png();
}

// 160 x 160: the joystick's ring, translucent, with four arrows on its edge.
std::string joystickBase() {
    Raster r(160, 160);
    r.fillCircle(80, 80, 78, withAlpha(kInk, 0.55f));
    r.ring(80, 80, 74, 4, withAlpha(kWhite, 0.7f));
    r.ring(80, 80, 40, 2, withAlpha(kWhite, 0.25f));
    const Rgba arrow = withAlpha(kWhite, 0.75f);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 2;
        const float c = std::cos(a), s = std::sin(a);
        const auto at = [&](float along, float across) {
            return std::array<float, 2>{80 + c * along - s * across, 80 + s * along + c * across};
        };
        r.fillTriangle(at(66, 0), at(56, -9), at(56, 9), arrow);
    }
    return r.png();
}

// 80 x 80: the knob, a lit ball with a gold rim.
std::string joystickKnob() {
    Raster r(80, 80);
    r.fillCircle(40, 40, 38, withAlpha(kInk, 0.9f));
    r.fillCircle(40, 40, 35, kGold);
    Raster ball(80, 80);
    ball.shadeAll([](float x, float y) {
        const float d = std::hypot(x - 32, y - 30) / 44;
        return mix(Rgba{0.85f, 0.88f, 0.92f, 1}, Rgba{0.42f, 0.48f, 0.58f, 1}, std::clamp(d, 0.0f, 1.0f));
    });
    r.paintInside(ball, [](float x, float y) { return std::hypot(x - 40, y - 40) - 32; });
    return r.png();
}

// 96 x 96: a round action button with `draw` adding its symbol in white.
template <class Draw> std::string icon(Rgba face, Draw draw) {
    Raster r(96, 96);
    r.fillCircle(48, 48, 47, withAlpha(kInk, 0.85f));
    r.fillCircle(48, 48, 44, kGold);
    r.fillCircle(48, 48, 40, face);
    r.fillCircle(48, 42, 34, withAlpha(kWhite, 0.08f)); // a soft highlight toward the top
    draw(r);
    return r.png();
}

void slashSymbol(Raster& r) { // three claw cuts across the face, thick in the middle
    for (int i = 0; i < 3; ++i) {
        const float o = static_cast<float>(i - 1) * 15;
        for (int k = 0; k < 8; ++k) { // tapering: short segments, thickest at the middle
            const float t0 = static_cast<float>(k) / 8, t1 = static_cast<float>(k + 1) / 8;
            const float thick = 3.0f + 5.0f * (1.0f - std::abs(t0 + 0.0625f - 0.5f) * 2);
            r.line(26 + o + 36 * t0, 70 - 44 * t0, 26 + o + 36 * t1, 70 - 44 * t1, thick, kWhite);
        }
    }
}

void aimSymbol(Raster& r) { // a reticle
    r.ring(48, 48, 20, 5, kWhite);
    for (const auto& [x0, y0, x1, y1] :
         {std::array<float, 4>{48, 16, 48, 34}, {48, 62, 48, 80}, {16, 48, 34, 48}, {62, 48, 80, 48}})
        r.line(x0, y0, x1, y1, 5, kWhite);
    r.fillCircle(48, 48, 4, kWhite);
}

void sprintSymbol(Raster& r) { // two chevrons pointing ahead, and speed lines
    for (float x : {34.0f, 54.0f}) {
        r.line(x, 28, x + 14, 48, 8, kWhite);
        r.line(x + 14, 48, x, 68, 8, kWhite);
    }
    r.line(18, 40, 26, 40, 4, withAlpha(kWhite, 0.7f));
    r.line(14, 56, 26, 56, 4, withAlpha(kWhite, 0.7f));
}

void adSymbol(Raster& r) { // a screen with a play mark: "watch a video"
    r.fillRoundRect(20, 26, 76, 66, 6, kWhite);
    r.fillRoundRect(25, 31, 71, 61, 3, {0.20f, 0.55f, 0.30f, 1});
    r.fillTriangle({42, 37}, {42, 55}, {57, 46}, kWhite);
    r.line(38, 72, 58, 72, 5, kWhite);
}

// 64 x 20, nine-slice border 8: the loading bar's trough, and its fill drawn over it.
std::string loadingBar(bool fill) {
    Raster r(64, 20);
    if (fill) {
        r.fillRoundRect(2, 2, 62, 18, 6, {0.92f, 0.62f, 0.18f, 1});
        r.fillRoundRect(4, 4, 60, 9, 3, withAlpha(kWhite, 0.35f));
    } else {
        r.fillRoundRect(0, 0, 64, 20, 8, kInk);
        r.fillRoundRect(2, 2, 62, 18, 6, {0.16f, 0.18f, 0.22f, 1});
    }
    return r.png();
}

} // namespace

void addSprites(Files& files) {
    files["ui/Battery_0_red.png"] = battery(0);
    for (int percent = 5; percent <= 100; percent += 5)
        files["ui/Battery_" + std::to_string(percent) + ".png"] = battery(percent);
    files["ui/crosshair.png"] = crosshair();
    files["ui/use_crosshair.png"] = useCrosshair();
    files["ui/panel.png"] = panel();
    files["ui/button.png"] = button(false);
    files["ui/buttonPressed.png"] = button(true);
    files["ui/buttonHighlight.png"] = buttonHighlight();
    files["ui/selection.png"] = selectionFrame();
    files["ui/joystickBase.png"] = joystickBase();
    files["ui/joystickKnob.png"] = joystickKnob();
    files["ui/iconSkill.png"] = icon({0.62f, 0.16f, 0.14f, 1}, slashSymbol);
    files["ui/iconAim.png"] = icon({0.20f, 0.34f, 0.58f, 1}, aimSymbol);
    files["ui/iconSprint.png"] = icon({0.80f, 0.55f, 0.10f, 1}, sprintSymbol);
    files["ui/iconAd.png"] = icon({0.16f, 0.42f, 0.24f, 1}, adSymbol);
    files["ui/loadingBar.png"] = loadingBar(false);
    files["ui/loadingBarFill.png"] = loadingBar(true);
}

} // namespace lantern::tools
