/*
 * Checks reading image sizes and pixels from the fixture files, both good and broken. Sizes come
 * from the header alone, through an opened AssetFile or from bytes in memory, while readImage
 * takes an AssetInfo and decodes the whole picture. Refusals are told apart by the text left in
 * the error string.
 */
#include "engine/assets/ImageFile.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/Assets.h"
#include "tests/engine/assets/AssetFixtures.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

// The root is the fixture folder itself, so that every fixture counts as inside its project.
AssetInfo fixtureAsset(const std::string& file) {
    AssetInfo asset;
    asset.file = test::assetFixture(file).string();
    asset.root = test::assetFixture("").string();
    return asset;
}

// Rows follow one another with four bytes to a pixel: in an image 4 wide, (3, 3) starts at (3 * 4
// + 3) * 4 = 60. The position must lie inside the image, as nothing checks it here. Ints make a
// failed comparison print numbers, not characters.
std::array<int, 4> pixel(const ImageData& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

TEST(ImageFile, PngDecodesWithRowsFromTheTop) {
    std::string error;
    const auto image = readImage(fixtureAsset("textures/corners.png"), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 4);
    ASSERT_EQ(image->height, 4);
    // Each corner has its own colour, so an image flipped upside down would show blue here, and
    // one mirrored left to right would show green.
    EXPECT_EQ(pixel(*image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*image, 3, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(*image, 0, 3), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*image, 3, 3), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST(ImageFile, JpegDecodesCloseToItsColours) {
    std::string error;
    const auto image = readImage(fixtureAsset("textures/photo.jpg"), error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 16);
    ASSERT_EQ(image->height, 8);
    // JPEG is lossy, so the samples are taken well away from the middle of the 16 columns, and
    // each channel may be off by up to 12.
    const auto left = pixel(*image, 2, 4), right = pixel(*image, 13, 4);
    const std::array<int, 3> orange{240, 140, 20}, teal{20, 150, 140};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(left[c], orange[c], 12) << c;
        EXPECT_NEAR(right[c], teal[c], 12) << c;
    }
}

TEST(ImageFile, HeadersGiveSizesWithoutDecoding) {
    for (const auto& [file, width, height] :
         {std::tuple{"textures/corners.png", 4, 4}, std::tuple{"textures/photo.jpg", 16, 8},
          std::tuple{"ui/atlas.png", 64, 32}}) {
        SCOPED_TRACE(file);
        std::string error;
        auto opened =
            AssetFile::open(test::assetFixture(""), test::assetFixture(file), kMaxImageFileBytes, error);
        ASSERT_TRUE(opened) << error;
        const auto size = readImageSize(*opened, error);
        ASSERT_TRUE(size) << error;
        EXPECT_EQ(size->width, width);
        EXPECT_EQ(size->height, height);
        // The same header read from memory must agree with the one read through the file.
        const auto fromBytes = imageSize(test::fixtureBytes(file), error);
        ASSERT_TRUE(fromBytes);
        EXPECT_EQ(fromBytes->width, width);
    }
}

// Each broken file gives one clear reason, whether its header alone is read or all of it.
TEST(ImageFile, BrokenAndOversizedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* file;
        std::string header; // how what reading the header says starts; "" when the header reads
        std::string decode;
    };
    const std::string notImage = "is not a PNG or JPEG image that can be read (";
    // The cut PNG still has its header, so its size reads and only decoding fails; the cut JPEG
    // fails at both. The last image breaks the limit by its width alone, 10000 against 8192.
    const Case cases[] = {
        {"broken/truncated.png", "", notImage},
        {"broken/not-an-image.png", notImage + "unknown image type)", notImage + "unknown image type)"},
        {"broken/truncated.jpg", notImage, notImage},
        {"broken/huge.png", "is 10000 x 100 pixels, over the limit of 8192 x 8192",
         "is 10000 x 100 pixels, over the limit of 8192 x 8192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        auto opened =
            AssetFile::open(test::assetFixture(""), test::assetFixture(c.file), kMaxImageFileBytes, error);
        ASSERT_TRUE(opened);
        const auto size = readImageSize(*opened, error);
        EXPECT_EQ(size.has_value(), c.header.empty());
        // Every text starts with "", so for a header that reads only the size check above counts.
        EXPECT_TRUE(error.starts_with(c.header)) << error;
        // Emptied so that the reason checked next comes from decoding and is not left over from
        // the header.
        error.clear();
        EXPECT_FALSE(readImage(fixtureAsset(c.file), error));
        EXPECT_TRUE(error.starts_with(c.decode)) << error;
    }
}

TEST(ImageFile, AnAssetOpensOnlyInsideItsProject) {
    AssetInfo asset = fixtureAsset("textures/corners.png");
    // The file exists and decodes, but the project is now a sibling folder, so only its location
    // can cause the refusal.
    asset.root = test::assetFixture("broken").string();
    std::string error;
    EXPECT_FALSE(readImage(asset, error));
    EXPECT_EQ(error, "resolves outside the project folder");
}

TEST(ImageFile, NamesWithImageExtensionsOnly) {
    // Letter case does not matter, and only the last extension counts: "b.png.txt" is a text file.
    for (const char* name : {"a.png", "b.PNG", "c.jpg", "d.JPEG"})
        EXPECT_TRUE(isImageFileName(name)) << name;
    for (const char* name : {"a.bmp", "b.png.txt", "c", "d.gif"})
        EXPECT_FALSE(isImageFileName(name)) << name;
}

} // namespace
