#pragma once

#include <cstdint>
#include <vector>

namespace lantern {

// The bound framebuffer's pixels as 8-bit RGBA, rows from the top of the image down (GL reads
// them from the bottom).
std::vector<std::uint8_t> readPixels(int width, int height);

} // namespace lantern
