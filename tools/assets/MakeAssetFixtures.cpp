// Writes the asset fixtures of tests/fixtures/assets/ (images, glTF models and broken files of each
// kind), the same bytes on every run; with --check, compares the committed files with what it would
// write and fails on any difference (see GeneratedFiles.h), so the fixtures and this generator
// stay in step.
//
//   lantern_asset_fixtures OUT_FOLDER
//   lantern_asset_fixtures --check FIXTURE_FOLDER

#include "tools/assets/GeneratedFiles.h"
#include "tools/assets/GltfWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using lantern::tools::Files;
using lantern::tools::GltfNode;
using lantern::tools::GltfPrimitive;
using lantern::tools::GltfWriter;

void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

using Rgba = std::array<std::uint8_t, 4>;

std::string png(int width, int height, const std::vector<Rgba>& pixels) {
    std::string out;
    stbi_write_png_to_func(&appendTo, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

std::string jpeg(int width, int height, const std::vector<Rgba>& pixels) {
    std::string out;
    stbi_write_jpg_to_func(&appendTo, &out, width, height, 4, pixels.data(), 95);
    return out;
}

// 4 x 4: red, green, blue and white corners (top left, top right, bottom left, bottom right) on grey.
std::string cornersPng() {
    std::vector<Rgba> pixels(16, Rgba{128, 128, 128, 255});
    pixels[0] = {255, 0, 0, 255};
    pixels[3] = {0, 255, 0, 255};
    pixels[12] = {0, 0, 255, 255};
    pixels[15] = {255, 255, 255, 255};
    return png(4, 4, pixels);
}

// 16 x 8: the left half orange, the right half teal (wide flat areas, so the colours survive JPEG).
std::string photoJpeg() {
    std::vector<Rgba> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back(x < 8 ? Rgba{240, 140, 20, 255} : Rgba{20, 150, 140, 255});
    return jpeg(16, 8, pixels);
}

// 64 x 32: on the left a plain blue square; on the right a button: an 8-pixel dark frame with a
// red pixel in each corner, a light centre (the sprite rect [32, 0, 32, 32], border 8 each side).
std::string atlasPng() {
    std::vector<Rgba> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            if (x < 32) {
                pixels.push_back({40, 80, 200, 255});
                continue;
            }
            const int bx = x - 32;
            const bool frame = bx < 8 || bx >= 24 || y < 8 || y >= 24;
            const bool corner = (bx == 0 || bx == 31) && (y == 0 || y == 31);
            pixels.push_back(corner  ? Rgba{255, 0, 0, 255}
                             : frame ? Rgba{30, 30, 30, 255}
                                     : Rgba{220, 220, 220, 255});
        }
    return png(64, 32, pixels);
}

// A quad of side 1 facing +Z (glTF's front), counter-clockwise seen from the front; uv (0, 0) at
// its top left.
GltfPrimitive quadFacingZ(int material) {
    GltfPrimitive p;
    p.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    p.normals.assign(4, {0, 0, 1});
    p.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    p.indices = {0, 1, 2, 0, 2, 3};
    p.material = material;
    return p;
}

// A plate of 2 x 2 in XZ facing +Y.
GltfPrimitive plateFacingUp(int material) {
    GltfPrimitive p;
    p.positions = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
    p.normals.assign(4, {0, 1, 0});
    p.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    p.indices = {0, 1, 2, 0, 2, 3};
    p.material = material;
    return p;
}

// Two parts and a texture: "Base" (a plate facing up, material 0 "Stone" with two-parts.png) and
// "Door" (a quad facing +Z at (2, 1, 0), material 1 "Wood"), with "Back", the door's mesh again
// mirrored through Z at (2, 1, -1), all under the root node "Model".
void twoParts(Files& files) {
    GltfWriter w;
    const int stone = w.addMaterial("Stone", w.addImage("two-parts.png"));
    const int wood = w.addMaterial("Wood");
    const int plate = w.addMesh("Plate", {plateFacingUp(stone)});
    const int door = w.addMesh("DoorPanel", {quadFacingZ(wood)});
    GltfNode base{"Base", plate, {}, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}};
    GltfNode front{"Door", door, {}, {2, 1, 0}, {0, 0, 0, 1}, {1, 1, 1}};
    GltfNode back{"Back", door, {}, {2, 1, -1}, {0, 0, 0, 1}, {1, 1, -1}};
    const std::vector<int> parts = {w.addNode(base), w.addNode(front), w.addNode(back)};
    w.setRoots({w.addNode(GltfNode{"Model", -1, parts, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}})});
    files["models/two-parts.gltf"] = w.json("two-parts.bin");
    files["models/two-parts.bin"] = w.buffer();
    files["models/two-parts.png"] = cornersPng();
}

std::string base64(const std::string& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < left ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= left ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The unit cube as eight shared corners and no normals (the reader makes them, per face).
GltfWriter crate() {
    GltfPrimitive cube;
    for (int i = 0; i < 8; ++i)
        cube.positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Each face counter-clockwise seen from outside (right-handed).
    cube.indices = {1, 3, 7, 1, 7, 5, 0, 4, 6, 0, 6, 2, 2, 6, 7, 2, 7, 3,
                    0, 1, 5, 0, 5, 4, 4, 5, 7, 4, 7, 6, 0, 2, 3, 0, 3, 1};
    GltfWriter w;
    w.setRoots(
        {w.addNode(GltfNode{"Crate", w.addMesh("Crate", {cube}), {}, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}})});
    return w;
}

// A PNG header that claims 10000 x 100 pixels and holds no image data.
std::string hugePngHeader() {
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    std::string chunk("IHDR", 4);
    for (std::uint32_t value : {10000u, 100u})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += static_cast<char>((value >> shift) & 0xFF);
    chunk += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : chunk) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    std::string out = signature + std::string("\x00\x00\x00\x0d", 4) + chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((crc >> shift) & 0xFF);
    return out;
}

// A door quad whose positions are said to be many more than its buffer holds.
std::string overrunGlb() {
    GltfWriter w;
    w.setRoots({w.addNode(
        GltfNode{"Bad", w.addMesh("Bad", {quadFacingZ(-1)}), {}, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}})});
    std::string glb = w.glb();
    const std::string count = "\"count\":4,";
    glb.replace(glb.find(count), count.size(), "\"count\":9,"); // the same length keeps the chunk sizes right
    return glb;
}

Files fixtures() {
    Files files;
    files["textures/corners.png"] = cornersPng();
    files["textures/photo.jpg"] = photoJpeg();
    files["ui/atlas.png"] = atlasPng();
    twoParts(files);
    files["models/crate.glb"] = crate().glb();
    // The same cube as one text file, its buffer written inside it.
    files["models/crate.gltf"] =
        crate().json("data:application/octet-stream;base64," + base64(crate().buffer()));
    files["broken/truncated.png"] = files["textures/corners.png"].substr(0, 40);
    files["broken/not-an-image.png"] = "This is a text file with a picture's name.\n";
    files["broken/truncated.jpg"] = files["textures/photo.jpg"].substr(0, 120);
    files["broken/huge.png"] = hugePngHeader();
    files["broken/truncated.glb"] = files["models/crate.glb"].substr(0, files["models/crate.glb"].size() / 2);
    files["broken/not-a-model.glb"] = "This is a text file with a model's name.\n";
    files["broken/version-1.gltf"] = "{\"asset\": {\"version\": \"1.0\"}, \"scenes\": [], \"nodes\": []}\n";
    files["broken/missing-buffer.gltf"] = [] {
        GltfWriter w;
        w.setRoots({w.addNode(
            GltfNode{"Door", w.addMesh("Door", {quadFacingZ(-1)}), {}, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}})});
        return w.json("nowhere.bin");
    }();
    files["broken/overrun.glb"] = overrunGlb();
    return files;
}

} // namespace

int main(int argc, char** argv) {
    return lantern::tools::writeOrCheck(argc, argv, fixtures(), "tools/assets");
}
