/*
 * Checks which paths AssetFile agrees to open and how reading moves through an opened file. The
 * tests build real files, links and pipes in a temporary folder, so the results come from the file
 * system itself.
 */
#include "engine/assets/AssetFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lantern;

namespace {

TEST(AssetFile, OpensOnlyRegularFilesInsideTheProjectAndWithinTheCap) {
    test::TempFolder folder;
    const auto project = folder.path() / "project";
    folder.write("project/assets/a.png", std::string(2048, 'a'));
    folder.write("secret.png", "outside");
    // The link's own path is inside the project but its target is not, so a check of the path text
    // alone would let it through.
    std::filesystem::create_symlink(folder.path() / "secret.png", project / "assets" / "link.png");
    ASSERT_EQ(::mkfifo((project / "assets" / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directories(project / "assets" / "folder.png");

    struct Case {
        const char* file;
        std::uintmax_t cap;
        std::string error; // "" when it opens
    };
    // The cap is inclusive: 2048 bytes open under a cap of 2048, and under 1024 are refused as
    // 2048 / 1024 = 2.0 KiB.
    const Case cases[] = {
        {"a.png", 2048, ""},
        {"a.png", 1024, "is 2.0 KiB, over the limit of 1.0 KiB"},
        {"missing.png", 1024, "is not found"},
        {"link.png", 1024, "resolves outside the project folder"},
        {"pipe.png", 1024, "is not a regular file"}, // and the open does not wait for a writer
        {"folder.png", 1024, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto file = AssetFile::open(project, project / "assets" / c.file, c.cap, error);
        EXPECT_EQ(file.has_value(), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST(AssetFile, ReadsInPartsSkipsAndReadsWhole) {
    test::TempFolder folder;
    const auto path = folder.write("f.bin", "0123456789");
    std::string error;
    auto file = AssetFile::open(folder.path(), path, 100, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->size(), 10u);
    char part[4] = {};
    // The position goes 0 to 3, then skip(4) to 7. Another skip(4) would reach 11 of 10 and is
    // refused. skip(-2) gives 5, the next read ends at 9, and the last finds one byte.
    EXPECT_EQ(file->read(part, 3), 3u);
    EXPECT_EQ(std::string(part, 3), "012");
    EXPECT_TRUE(file->skip(4));
    EXPECT_FALSE(file->skip(4)); // past the end: the position stays
    EXPECT_TRUE(file->skip(-2));
    EXPECT_EQ(file->read(part, 4), 4u);
    EXPECT_EQ(std::string(part, 4), "5678");
    EXPECT_FALSE(file->atEnd());
    EXPECT_EQ(file->read(part, 4), 1u);
    EXPECT_TRUE(file->atEnd());
    // Returns the file from its start, although the position is at the end by now.
    EXPECT_EQ(file->readAll(error), "0123456789");
}

TEST(AssetFile, ByteCountsReadAsPeopleWriteThem) {
    EXPECT_EQ(formatBytes(512), "512 bytes");
    EXPECT_EQ(formatBytes(3584), "3.5 KiB");
    EXPECT_EQ(formatBytes(std::uintmax_t{32} << 20), "32.0 MiB");
}

} // namespace
