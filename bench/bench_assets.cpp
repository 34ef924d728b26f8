// Loading asset files against the libraries' own decoding of the same files in the same run: a
// 1 MB PNG through readImage (the checked open, the header's caps, the decode to RGBA rows) against
// stbi_load, and a 10,000-triangle glTF (a .gltf with its .bin) through readMesh (checked opens,
// the JSON depth check, the glTF 2.0 reader, the flattening into the engine's space) against
// Assimp::Importer::ReadFile with no post-processing.

#include "bench/BenchSupport.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ImageFile.h"
#include "engine/assets/MeshFile.h"
#include "tools/assets/GltfWriter.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace lantern::bench {
namespace {

// Writes one noisy PNG and one terrain glTF to a temporary folder, then times two readers on each:
// the engine's own and the library it is measured against. The first call to files() generates
// both inputs, and later calls return the same paths, so both sides of a row read identical bytes.
// The PNG sides report throughput from the size of the file on disk, while the glTF sides report a
// triangle count that shows both decoded the same mesh.
struct Files {
    // Must stay the first member, since the paths below are built from it. benchFolder also
    // empties the folder, so constructing a second Files in this process would delete the files
    // already written.
    std::filesystem::path folder = benchFolder("assets");
    std::filesystem::path png = folder / "assets" / "picture.png";
    std::filesystem::path gltf = folder / "assets" / "terrain.gltf";
    std::uintmax_t pngBytes = 0;
};

// 768 x 768 RGBA: smooth gradients under a bit of noise in each colour, as a photo-like texture
// compresses: 0.99 MB.
void writePng(const std::filesystem::path& file) {
    constexpr int kSide = 768;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The fixed seed gives the same picture on every run, and the unsigned product wraps
        // modulo 2^32 by definition. Only the top bit is used below, because the lowest bit of
        // such a generator merely alternates.
        seed = seed * 1664525u + 1013904223u;
        const auto x = static_cast<std::uint32_t>((i / 4) % kSide),
                   y = static_cast<std::uint32_t>((i / 4) / kSide);
        // Reaches 600 at the far corner, so the cast to a byte wraps the gradient. Byte 3077 is
        // channel 1 of pixel (1, 1): (1 + 2 + 50) / 4 = 13, stored as 12 or 13 depending on the
        // noise bit.
        const std::uint32_t smooth = (x + 2 * y + 50 * static_cast<std::uint32_t>(i % 4)) / 4;
        pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255u : (smooth & ~1u) | (seed >> 31));
    }
    stbi_write_png(file.c_str(), kSide, kSide, 4, pixels.data(), kSide * 4);
}

// A terrain patch of 50 x 100 cells, two triangles each, with normals and texture coordinates.
void writeGltf(const std::filesystem::path& file) {
    constexpr int kColumns = 50, kRows = 100;
    tools::GltfPrimitive grid;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            grid.positions.push_back({static_cast<float>(c), 0.1f * static_cast<float>((r * 7 + c * 3) % 5),
                                      static_cast<float>(r)});
            grid.normals.push_back({0, 1, 0});
            grid.uvs.push_back({static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows});
        }
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kColumns; ++c) {
            // A row holds kColumns + 1 = 51 vertices, so cell r = 1, c = 2 has a = 53, b = 54, d =
            // 104, e = 105. Both triangles wind so that they face +Y, like the normals.
            const std::uint32_t a = r * (kColumns + 1) + c, b = a + 1, d = a + kColumns + 1, e = d + 1;
            grid.indices.insert(grid.indices.end(), {a, d, e, a, e, b});
        }
    tools::GltfWriter writer;
    tools::GltfNode node;
    node.name = "Terrain";
    node.mesh = writer.addMesh("Terrain", {grid});
    writer.setRoots({writer.addNode(node)});
    // The name passed here must match the file written on the next line, as a glTF finds its
    // buffer relative to itself. Each temporary stream closes at the end of its statement, so both
    // files are complete on return.
    std::ofstream(file, std::ios::binary) << writer.json("terrain.bin");
    std::ofstream(file.parent_path() / "terrain.bin", std::ios::binary) << writer.buffer();
}

const Files& files() {
    static const Files made = [] {
        Files f;
        // Neither writer creates the "assets" subfolder, so it has to exist before they run.
        std::filesystem::create_directories(f.png.parent_path());
        writePng(f.png);
        writeGltf(f.gltf);
        f.pngBytes = std::filesystem::file_size(f.png);
        return f;
    }();
    return made;
}

void pngOurs(benchmark::State& state) {
    AssetInfo asset;
    asset.file = files().png.string();
    asset.root = files().folder.string();
    std::string error;
    for (auto _ : state) {
        std::optional<ImageData> image = readImage(asset, error);
        if (!image)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(image);
    }
    // Counts compressed bytes, not the 768 * 768 * 4 = 2,359,296 decoded ones.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().pngBytes));
}

void pngStb(benchmark::State& state) {
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        // The final 4 asks for RGBA output, the same pixel layout readImage produces.
        stbi_uc* pixels = stbi_load(files().png.c_str(), &width, &height, &channels, 4);
        if (!pixels)
            state.SkipWithError("stbi_load failed");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files().pngBytes));
}

void gltfOurs(benchmark::State& state) {
    std::string error;
    std::size_t triangles = 0;
    for (auto _ : state) {
        std::optional<MeshData> mesh = readMesh(files().folder, files().gltf, "", error);
        if (!mesh)
            state.SkipWithError(error.c_str());
        else
            triangles = mesh->indices.size() / 3;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void gltfAssimp(benchmark::State& state) {
    std::size_t triangles = 0;
    for (auto _ : state) {
        // The importer owns the scene it returns, so a fresh one per iteration puts freeing the
        // scene inside the timing, as happens with the MeshData in gltfOurs.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(files().gltf.string(), 0);
        if (!scene || scene->mNumMeshes == 0)
            state.SkipWithError(importer.GetErrorString());
        else
            triangles = scene->mMeshes[0]->mNumFaces;
        benchmark::DoNotOptimize(scene);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK(pngOurs)->Name("asset_png/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(pngStb)->Name("asset_png/stb")->Unit(benchmark::kMillisecond);
BENCHMARK(gltfOurs)->Name("asset_gltf/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(gltfAssimp)->Name("asset_gltf/assimp")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
