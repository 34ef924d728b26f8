/*
 * Copies the bound framebuffer into memory and turns it upside down in place, since GL delivers
 * the bottom row first.
 */
#include "player/render/gl/ReadPixels.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

namespace lantern {

std::vector<std::uint8_t> readPixels(int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // Rows must lie exactly width * 4 bytes apart: with an alignment of 8, a width of 3 would pad
    // each 12-byte row to 16 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Swaps rows from both ends inwards: for a height of 5, rows 0 and 4, then 1 and 3, while row
    // 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                         pixels.begin() +
                             static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    return pixels;
}

} // namespace lantern
