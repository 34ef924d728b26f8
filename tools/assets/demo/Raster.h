#pragma once

// An RGBA picture drawn in floating point and written as PNG, for the demo's generated art. Shapes
// are drawn with coverage from a signed distance (one pixel of soft edge), so small icons keep
// smooth outlines. Every call depends on its arguments only: the same calls write the same bytes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lantern::tools {

using Rgba = std::array<float, 4>; // 0..1, straight (not premultiplied) alpha

class Raster {
public:
    Raster(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, Rgba colour) { pixels_[index(x, y)] = colour; }

    // Every pixel from `shade(x, y)` at its centre (x + 0.5, y + 0.5), in pixels from the top left.
    void shadeAll(const std::function<Rgba(float x, float y)>& shade);
    // Lays `colour` over the picture where `distance(x, y)` (pixels, negative inside) says the
    // shape is, with a one-pixel soft edge.
    void drawShape(const std::function<float(float x, float y)>& distance, Rgba colour);

    // Lays the same-sized `source` over the picture inside the shape `distance` describes.
    void paintInside(const Raster& source, const std::function<float(float x, float y)>& distance);

    void fillRect(float x0, float y0, float x1, float y1, Rgba colour);
    void fillRoundRect(float x0, float y0, float x1, float y1, float radius, Rgba colour);
    void fillCircle(float cx, float cy, float radius, Rgba colour);
    void ring(float cx, float cy, float radius, float thickness, Rgba colour);
    // A line of `thickness` pixels with round ends.
    void line(float x0, float y0, float x1, float y1, float thickness, Rgba colour);
    void fillTriangle(std::array<float, 2> a, std::array<float, 2> b, std::array<float, 2> c, Rgba colour);

    std::string png() const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    void blend(int x, int y, Rgba colour, float coverage);

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Signed distances, in pixels, negative inside.
float roundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);
float segmentDistance(float x, float y, float x0, float y0, float x1, float y1);

// Mixes `a` toward `b` by `t` (0..1), alpha too.
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba scaled(const Rgba& c, float factor); // colour times factor, alpha kept

} // namespace lantern::tools
