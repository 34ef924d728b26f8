/*
 * Checks that project files are read only when the file really opened lies inside the project, and
 * inside a named area of it if one is given. Each test builds real files, links and a pipe in a
 * temporary folder, then compares the status with the bytes or the problem text. Containment is
 * judged on the open descriptor rather than the path, since a link can change between the two. A
 * size cap applies to reads as well.
 */
#include "engine/core/FilePaths.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace lantern {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using Status = FileRead::Status;

// A project folder "p" beside files and folders outside it.
struct Layout {
    // Must stay declared before project, whose initializer calls folder.path(); members are
    // initialized in the order of declaration.
    TempFolder folder;
    fs::path project = folder.path() / "p";

    Layout() {
        folder.write("p/scenes/A.json", "inside");
        folder.write("p/resources/en.txt", "text");
        folder.write("outside.json", "outside");
        folder.write("away/en.txt", "away");
    }
    // Puts a link at a path relative to the project, replacing what is there. The removal is
    // needed because create_symlink fails on an existing name, and the swap test links the same
    // name twice.
    void link(const fs::path& target, const std::string& at) const {
        fs::create_directories((project / at).parent_path());
        fs::remove(project / at);
        fs::create_symlink(target, project / at);
    }
};

TEST(ProjectFileRead, ContainmentFollowsEveryLinkOfTheFileOpened) {
    struct Case {
        const char* what;
        // Folder inside the project that the file must stay in; empty means the whole project.
        std::string area;
        std::string relative;
        Status status;
        std::string result; // the bytes, or the problem
    };
    Layout p;
    p.link(p.folder.path() / "outside.json", "scenes/Out.json");
    p.link(p.project / "scenes/A.json", "scenes/Alias.json");
    // This target is inside the project but outside "resources", so it is refused when read
    // through that area.
    p.link(p.project / "scenes/A.json", "resources/scene.txt");
    p.link(p.folder.path() / "away", "linked");
    // A directory with a file's name, so that the refusal rests on the kind of entry and not on
    // the extension.
    fs::create_directories(p.project / "scenes/Folder.json");
    ::mkfifo((p.project / "scenes/Pipe.json").c_str(), 0600);
    const Case cases[] = {
        {"a file inside", "", "scenes/A.json", Status::Read, "inside"},
        {"a link to a file inside", "", "scenes/Alias.json", Status::Read, "inside"},
        {"a link out of the project", "", "scenes/Out.json", Status::Refused,
         "it resolves outside the project folder"},
        {"a folder linked out of the project", "", "linked/en.txt", Status::Refused,
         "it resolves outside the project folder"},
        {"a file of the area", "resources", "en.txt", Status::Read, "text"},
        {"a link from the area to elsewhere in the project", "resources", "scene.txt", Status::Refused,
         "it resolves outside the folder 'resources'"},
        {"an area linked out of the project", "linked", "en.txt", Status::Refused,
         "it resolves outside the project folder"},
        {"a path from data that climbs out", "", "../outside.json", Status::Refused,
         "the path must not hold a '..' component"},
        {"no file", "", "scenes/None.json", Status::Missing, "not found"},
        {"a folder", "", "scenes/Folder.json", Status::Missing, "is not a regular file"},
        {"a named pipe (no writer: opening it must not wait)", "", "scenes/Pipe.json", Status::Missing,
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileRead read = readProjectFile(p.project, c.area, c.relative, kDefaultMaxFileBytes);
        EXPECT_EQ(read.status, c.status);
        // A successful read is compared by its bytes and a failed one by its message, so one
        // column of the table serves both.
        EXPECT_EQ(read.status == Status::Read ? read.bytes : read.problem, c.result);
    }
}

// The check is made on the file the descriptor holds: a link pointed out of the project for the
// open and swapped back inside before any check by path is still caught.
TEST(ProjectFileRead, ALinkSwappedAfterTheOpenCannotWin) {
    Layout p;
    p.link(p.folder.path() / "outside.json", "scenes/B.json");
    const fs::path path = p.project / "scenes/B.json";
    // The descriptor now holds outside.json, and the relinking below does not change that.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    p.link(p.project / "scenes/A.json", "scenes/B.json");
    EXPECT_TRUE(resolvesInside(p.project, path)) << "a check by path now sees the inside file";
    // The path leads to A.json by now, but the descriptor still refers to the outside file, so the
    // answer must be no.
    EXPECT_FALSE(openedInsideProject(fd, path, p.project));
    ::close(fd);

    // Opened after the swap, the same path gives a descriptor for A.json, which is inside the
    // project but not inside "resources".
    const int inside = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(inside, 0);
    EXPECT_TRUE(openedInsideProject(inside, path, p.project));
    EXPECT_FALSE(openedInsideProject(inside, path, p.project, "resources"));
    ::close(inside);
}

TEST(ProjectFileRead, FilesOverTheCapAreRefusedWithTheirSize) {
    TempFolder folder;
    const std::uintmax_t mib = std::uintmax_t{1} << 20;
    // 1.5 times the cap, a size that shows the message keeps a fraction. The other file is exactly
    // 1 MiB and must be read, as the cap itself is allowed.
    folder.write("big.json", std::string(mib + mib / 2, ' '));
    folder.write("exact.json", std::string(mib, ' '));

    const FileRead big = readFileUpTo(folder.path() / "big.json", mib);
    EXPECT_EQ(big.status, Status::TooLarge);
    EXPECT_EQ(big.problem, "the file is 1.5 MiB, over the cap of 1 MiB");
    // A refused file hands back no partial content.
    EXPECT_TRUE(big.bytes.empty());
    EXPECT_EQ(readProjectFile(folder.path(), {}, "big.json", mib).status, Status::TooLarge);

    const FileRead exact = readFileUpTo(folder.path() / "exact.json", mib);
    EXPECT_EQ(exact.status, Status::Read);
    EXPECT_EQ(exact.bytes.size(), mib);
    EXPECT_EQ(readFileUpTo(folder.path() / "none.json", mib).problem, "not found");
}

} // namespace
} // namespace lantern
