/*
 * A canvas of float RGBA pixels with antialiased shapes, written out as PNG. Shapes are given as
 * signed distances in pixels, negative inside; drawShape turns the distance at each pixel's centre
 * into coverage and blend lays the colour over what is there. Later shapes therefore cover earlier
 * ones. Values become bytes only in png.
 */
#include "tools/assets/demo/Raster.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace lantern::tools {

namespace {

// The PNG writer hands over its output through this callback; context is the string that png
// passes in.
void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// Clamping first keeps values outside 0..1 from wrapping round in a byte; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Raster::Raster(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// Samples at pixel centres: across a width of 256, x runs from 0.5 to 255.5.
void Raster::shadeAll(const std::function<Rgba(float, float)>& shade) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            set(x, y, shade(x + 0.5f, y + 0.5f));
}

// Source-over blending with colours not multiplied by alpha, hence the division by the new alpha.
// Opaque white at coverage 0.5 over a clear pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1, so
// edges don't darken.
void Raster::blend(int x, int y, Rgba colour, float coverage) {
    const float a = std::clamp(colour[3] * coverage, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    Rgba& under = pixels_[index(x, y)];
    const float out = a + under[3] * (1.0f - a);
    for (int k = 0; k < 3; ++k)
        under[k] = out > 0.0f ? (colour[k] * a + under[k] * under[3] * (1.0f - a)) / out : 0.0f;
    // Stored last, because the colour loop still needs the old alpha.
    under[3] = out;
}

// Coverage falls from 1 to 0 across one pixel: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
// Each call visits the whole canvas, however small the shape.
void Raster::drawShape(const std::function<float(float, float)>& distance, Rgba colour) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            blend(x, y, colour, std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
}

// The source is read at the same x and y, so it must be at least as large as this canvas.
void Raster::paintInside(const Raster& source, const std::function<float(float, float)>& distance) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            blend(x, y, source.at(x, y), std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
}

void Raster::fillRect(float x0, float y0, float x1, float y1, Rgba colour) {
    // Sides at whole coordinates stay sharp, as the nearest pixel centres lie half a pixel to
    // either side.
    fillRoundRect(x0, y0, x1, y1, 0.0f, colour);
}

void Raster::fillRoundRect(float x0, float y0, float x1, float y1, float radius, Rgba colour) {
    drawShape([=](float x, float y) { return roundRectDistance(x, y, x0, y0, x1, y1, radius); }, colour);
}

void Raster::fillCircle(float cx, float cy, float radius, Rgba colour) {
    drawShape([=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, colour);
}

void Raster::ring(float cx, float cy, float radius, float thickness, Rgba colour) {
    // The band is centred on the radius: radius 10 and thickness 4 cover 8 to 12.
    drawShape([=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - radius) - thickness / 2; },
              colour);
}

void Raster::line(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
    // Distance to a segment rounds the ends, which reach half the thickness beyond the end points.
    drawShape([=](float x, float y) { return segmentDistance(x, y, x0, y0, x1, y1) - thickness / 2; },
              colour);
}

void Raster::fillTriangle(std::array<float, 2> a, std::array<float, 2> b, std::array<float, 2> c,
                          Rgba colour) {
    // Inside when on the same side of all three edges; the distance is that to the nearest edge.
    const float winding = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    // Multiplying by the winding makes the inner side positive whether the corners run clockwise
    // or not.
    drawShape(
        [=](float x, float y) {
            const std::array<std::array<float, 2>, 3> p{a, b, c};
            float nearest = 1e9f;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                const auto& s = p[i];
                const auto& e = p[(i + 1) % 3];
                const float side = (e[0] - s[0]) * (y - s[1]) - (e[1] - s[1]) * (x - s[0]);
                inside = inside && side * winding >= 0.0f;
                nearest = std::min(nearest, segmentDistance(x, y, s[0], s[1], e[0], e[1]));
            }
            return inside ? -nearest : nearest;
        },
        colour);
}

std::string Raster::png() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_)
        for (float channel : p)
            bytes.push_back(byte(channel));
    std::string out;
    stbi_write_png_to_func(&appendTo, &out, width_, height_, 4, bytes.data(), width_ * 4);
    return out;
}

// Measures to a rectangle shrunk by the radius, then takes the radius off. For 0..10 squared with
// radius 2, hx and hy are 3: {10, 5} gives 0, the corner {10, 10} about 0.83, and the centre -5.
// The radius should not exceed half the shorter side, or hx or hy turns negative.
float roundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const float dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

float segmentDistance(float x, float y, float x0, float y0, float x1, float y1) {
    const float vx = x1 - x0, vy = y1 - y0;
    const float length2 = vx * vx + vy * vy;
    // Clamping holds the nearest point on the segment: from {0, 0} to {10, 0}, the point {13, 4}
    // has t = 1.3, cut to 1, and distance 5. A segment of no length counts as its start point.
    const float t = length2 > 0 ? std::clamp(((x - x0) * vx + (y - y0) * vy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy));
}

// Alpha is mixed too, and t isn't clamped: outside 0..1 it runs past the two colours.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    Rgba out;
    for (int k = 0; k < 4; ++k)
        out[k] = a[k] + (b[k] - a[k]) * t;
    return out;
}

// Alpha is left alone, so darkening a colour doesn't make it more transparent.
Rgba scaled(const Rgba& c, float factor) {
    return {c[0] * factor, c[1] * factor, c[2] * factor, c[3]};
}

} // namespace lantern::tools
