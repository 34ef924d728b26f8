/*
 * Completes one AssetEntry from the file it names and settles what its AssetInfo says.
 * readAssetFile starts from the written size and hands the entry to the reader for its kind; a
 * reader that fails goes through fileProblem, which keeps the reason in the info and warns. Where
 * a written number and the file disagree, the file's is used. Sprites need a second step: the
 * image size left in entry.image is what placeSprite later checks the rectangle against, so it
 * must run after readAssetFile.
 */
#include "engine/files/internal/AssetEntry.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/FontFile.h"
#include "engine/assets/MeshFile.h"
#include "engine/assets/SoundFile.h"
#include "engine/core/FilePaths.h"
#include "engine/core/MessageText.h"

#include <fmt/format.h>

#include <cmath>

namespace lantern {

namespace fs = std::filesystem;

namespace {

// A written clip length this close to the file's is the same length, rounded.
constexpr float kLengthTolerance = 0.01f; // seconds

std::string shownFile(const AssetEntry& entry) {
    return "assets/" + printable(entry.file);
}

// What stands in at run time for an asset whose file cannot be used.
std::string_view standIn(AssetKind kind) {
    switch (kind) {
    case AssetKind::Texture:
    case AssetKind::Sprite:
        return "it is drawn as a checker pattern";
    case AssetKind::Mesh:
        return "a cube is drawn in its place";
    case AssetKind::Clip:
        return "it stays silent";
    case AssetKind::Font:
        return "the default font is used in its place";
    }
    return "";
}

// `why` is printed straight after the quoted file name, so it has to read on from it, as in
// "'assets/a.bmp' is not supported". The copy kept in the info lets later users of the asset see
// that its file failed.
void fileProblem(AssetEntry& entry, std::string_view why, FileProblems& problems) {
    entry.info.fileProblem = why;
    problems.warning(entry.positionOf("file"), fmt::format("{}.file: '{}' {}; {}", entry.at, shownFile(entry),
                                                           why, standIn(entry.info.kind)));
}

// The caller works out `differs`, since lengths need a tolerance where sizes need equality.
// `written` is tested as well because an empty optional compares unequal to any number, and a
// member left out must not warn.
template <class T>
void checkWritten(const AssetEntry& entry, const char* member, const std::optional<T>& written, T fromFile,
                  bool differs, FileProblems& problems) {
    if (written && differs)
        problems.warning(entry.positionOf(member),
                         fmt::format("{}.{}: {} is written, but '{}' gives {}; using the file's", entry.at,
                                     member, *written, shownFile(entry), fromFile));
}

void readImageFile(AssetEntry& entry, const fs::path& folder, FileProblems& problems) {
    if (!isImageFileName(entry.file)) {
        fileProblem(entry,
                    "is not supported: textures and sprites are PNG or JPEG files (.png, .jpg or .jpeg)",
                    problems);
        return;
    }
    std::string why;
    // Both steps explain failure through the same `why`. The size is not read when opening fails,
    // so the reason for that stays in place.
    std::optional<AssetFile> file = AssetFile::open(folder, entry.info.file, kMaxImageFileBytes, why);
    std::optional<ImageSize> size = file ? readImageSize(*file, why) : std::nullopt;
    if (!size) {
        fileProblem(entry, why, problems);
        return;
    }
    entry.image = size;
    // A 32 x 32 sprite cut from a 256 x 256 image is correct as written, so comparing it with the
    // image here would give a false warning.
    if (entry.info.kind == AssetKind::Sprite)
        return; // its size is its rectangle's, placed next
    checkWritten(entry, "width", entry.width, size->width, entry.width != size->width, problems);
    checkWritten(entry, "height", entry.height, size->height, entry.height != size->height, problems);
    entry.info.width = size->width;
    entry.info.height = size->height;
}

void readMeshFile(AssetEntry& entry, const fs::path& folder, FileProblems& problems) {
    std::string why;
    std::optional<MeshData> mesh = readMesh(folder, entry.info.file, entry.node, why);
    if (!mesh) {
        fileProblem(entry, why, problems);
        return;
    }
    // The mesh is moved into shared, read-only storage, so copies of the info point to one mesh
    // instead of duplicating its data.
    entry.info.mesh = std::make_shared<const MeshData>(std::move(*mesh));
}

void readClipFile(AssetEntry& entry, const fs::path& folder, FileProblems& problems) {
    std::string why;
    const std::optional<float> length = soundFileLength(folder, entry.info.file, why);
    if (!length) {
        fileProblem(entry, why, problems);
        // With no readable file the written length is all there is; 0 stands for none written.
        entry.info.length = entry.length.value_or(0.0f);
        return;
    }
    // The test of entry.length comes first so that an empty optional is not dereferenced. With
    // 2.504 s in the file, a written 2.5 passes quietly and 2.4 warns; the file's length is stored
    // in both cases.
    checkWritten(entry, "length", entry.length, *length,
                 entry.length && std::abs(*entry.length - *length) > kLengthTolerance, problems);
    entry.info.length = *length;
}

void readFontFile(AssetEntry& entry, const fs::path& folder, FileProblems& problems) {
    std::string why;
    if (!checkFontFile(folder, entry.info.file, why))
        fileProblem(entry, why, problems);
}

} // namespace

// A member that is not written falls back to the place of the entry itself, and an entry with no
// description to a default position.
TextPosition AssetEntry::positionOf(std::string_view member) const {
    if (!description)
        return {};
    const Value* written = description->find(member);
    return written ? written->position() : description->position();
}

void readAssetFile(AssetEntry& entry, const fs::path& folder, FileProblems& problems) {
    // Set before the file is read, so that a failed image still has its written size; a texture's
    // reader overwrites both on success.
    entry.info.width = entry.width.value_or(0);
    entry.info.height = entry.height.value_or(0);
    switch (entry.info.kind) {
    case AssetKind::Texture:
    case AssetKind::Sprite:
        readImageFile(entry, folder, problems);
        break;
    case AssetKind::Mesh:
        readMeshFile(entry, folder, problems);
        break;
    case AssetKind::Clip:
        readClipFile(entry, folder, problems);
        break;
    case AssetKind::Font:
        readFontFile(entry, folder, problems);
        break;
    }
}

// Without an image this relies on info.width and info.height already holding the written size,
// which the caller must have set.
void placeSprite(AssetEntry& entry, FileProblems& problems) {
    AssetInfo& info = entry.info;
    if (entry.image) {
        const ImageSize image = *entry.image;
        PixelRect rect = entry.rect.value_or(PixelRect{0, 0, image.width, image.height});
        // Touching the edge is allowed: in an image 128 wide, x 96 with width 32 ends at 128 and
        // passes, while x 100 ends at 132 and is refused. The form's reader caps each number at
        // 65536, so the sums fit an int.
        if (rect.x + rect.width > image.width || rect.y + rect.height > image.height) {
            problems.error(
                entry.positionOf("rect"),
                fmt::format("{}.rect: [{}, {}, {}, {}] reaches past the image '{}' ({} x {}); the whole "
                            "image is used",
                            entry.at, rect.x, rect.y, rect.width, rect.height, shownFile(entry), image.width,
                            image.height));
            rect = PixelRect{0, 0, image.width, image.height};
        }
        // Written sizes are compared with the rectangle in use, which after the error above is the
        // whole image.
        checkWritten(entry, "width", entry.width, rect.width, entry.width != rect.width, problems);
        checkWritten(entry, "height", entry.height, rect.height, entry.height != rect.height, problems);
        info.rect = rect;
    } else if (entry.rect) {
        info.rect = *entry.rect; // its image could not be read: the rectangle as written
    } else {
        info.rect = PixelRect{0, 0, info.width, info.height};
    }
    // Done for all three cases and before the border check, so the size and the rectangle agree
    // whichever branch chose it.
    info.width = info.rect.width;
    info.height = info.rect.height;
    if (!entry.border)
        return;
    const SpriteBorder& border = *entry.border;
    // Opposite borders may meet but not overlap: on a sprite 32 wide, 16 and 16 pass, 17 and 16
    // make 33 and are refused. The rectangle and size set above stay.
    if (border.left + border.right > info.rect.width || border.bottom + border.top > info.rect.height) {
        problems.error(
            entry.positionOf("border"),
            fmt::format("{}.border: [{}, {}, {}, {}] is wider than the sprite ({} x {}); the sprite has "
                        "no border",
                        entry.at, border.left, border.bottom, border.right, border.top, info.rect.width,
                        info.rect.height));
        return;
    }
    info.border = border;
}

} // namespace lantern
