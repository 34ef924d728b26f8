/*
 * Walks the manifest's "assets" object kind by kind and name by name into one flat list of
 * AssetInfo. The kKinds table steers it: a key picks a row, and the row decides which members an
 * entry may hold and how it is finished. Each entry's members are gathered in an AssetEntry before
 * its file is opened, because the file step compares sizes with the written ones and needs the
 * mesh node. Problems are reported and reading goes on, so an entry with a bad member or an
 * unusable file is still listed; unknown kinds, kinds that are no object and entries that are
 * neither path nor object are left out.
 */
#include "engine/files/internal/AssetsReader.h"

#include "engine/core/FilePaths.h"
#include "engine/core/MessageText.h"
#include "engine/files/internal/AssetEntry.h"
#include "engine/files/internal/ReaderText.h"
#include "engine/render/MeshPresets.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace lantern {

namespace fs = std::filesystem;

namespace {

// One row per kind. `members` is only text for the message; knownMember makes the decision, so the
// two must be changed together.
struct KindForm {
    std::string_view key; // the manifest's member
    AssetKind kind;
    std::string_view members; // those an entry's object may hold, as the unknown-member line lists them
};

// A new kind needs a row here, its cases in knownMember and requireWithoutFile, and its name in
// the unknown-kind message of readAssets.
constexpr std::array<KindForm, 5> kKinds{{
    {"textures", AssetKind::Texture, "file, width and height"},
    {"sprites", AssetKind::Sprite, "file, width, height, rect and border"},
    {"meshes", AssetKind::Mesh, "file and node"},
    {"clips", AssetKind::Clip, "file and length"},
    {"fonts", AssetKind::Font, "file"},
}};

bool knownMember(AssetKind kind, std::string_view key) {
    if (key == "file")
        return true;
    switch (kind) {
    case AssetKind::Texture:
        return key == "width" || key == "height";
    case AssetKind::Sprite:
        return key == "width" || key == "height" || key == "rect" || key == "border";
    case AssetKind::Mesh:
        return key == "node";
    case AssetKind::Clip:
        return key == "length";
    case AssetKind::Font:
        break;
    }
    return false;
}

// A refused size counts as not written from here on: it is not compared with the file's, and
// without a file it becomes 0. The bounds are checked before the cast to int.
std::optional<int> readSize(const Value& value, const std::string& at, FileProblems& problems) {
    if (!value.isInt() || value.asInt() <= 0 || value.asInt() > 65536) {
        problems.error(value.position(), fmt::format("{}: expected a size in pixels 1..65536, got {}", at,
                                                     numberOrKind(value)));
        return std::nullopt;
    }
    return static_cast<int>(value.asInt());
}

// Zero is a valid length. The finite test is needed besides the comparison, since NaN < 0 is false
// and would pass.
std::optional<float> readLength(const Value& value, const std::string& at, FileProblems& problems) {
    if (!value.isNumber() || !std::isfinite(value.asNumber()) || value.asNumber() < 0) {
        problems.error(value.position(),
                       fmt::format("{}: expected seconds >= 0, got {}", at, numberOrKind(value)));
        return std::nullopt;
    }
    return static_cast<float>(value.asNumber());
}

// Four whole numbers, each at least `least`.
bool readFour(const Value& value, const std::string& at, const char* form, int least, int (&out)[4],
              FileProblems& problems) {
    // Callers may use `out` only when this returns true, because the numbers before the first bad
    // one have already been written to it.
    bool ok = value.isArray() && value.asArray().size() == 4;
    // Testing `ok` first stops at the first bad item and keeps asArray from being called on a
    // value that is no list of four.
    for (std::size_t i = 0; ok && i < 4; ++i) {
        const Value& item = value.asArray()[i];
        // `least` applies to the last two numbers alone; the first two may be 0. A rectangle
        // passes 1, so [0, 0, 0, 16] is refused for its width, while a border passes 0 and may
        // have empty sides.
        ok = item.isInt() && item.asInt() >= (i < 2 ? 0 : least) && item.asInt() <= 65536;
        if (ok)
            out[i] = static_cast<int>(item.asInt());
    }
    if (!ok) // four small numbers are worth showing; anything else is shown by its kind
        problems.error(value.position(),
                       fmt::format("{}: expected {}, got {}", at, form,
                                   value.isArray() && value.asArray().size() == 4 ? clipped(value.toText())
                                   : value.isArray() ? fmt::format("a list of {}", value.asArray().size())
                                                     : std::string(value.kindName())));
    return ok;
}

// On a refusal both entry.file and info.file stay empty, and readEntry takes an empty info.file to
// mean that there is nothing to open.
void readFile(const Value& value, AssetEntry& entry, const fs::path& folder, FileProblems& problems) {
    const std::string at = entry.at + ".file";
    if (!value.isString()) {
        problems.error(value.position(),
                       fmt::format("{}: expected a path under assets/, got {}", at, value.kindName()));
        return;
    }
    const std::string& path = value.asString();
    const fs::path assets = folder / "assets";
    std::optional<std::string> why = relativePathProblem(path);
    // The text is checked before the joined path, because joining an absolute path with / would
    // drop the folder on its left. The second check then asks where the joined path leads,
    // measured against the whole project folder.
    if (!why && !resolvesInside(folder, assets / path))
        why = "it resolves outside the project folder";
    if (why) {
        problems.error(value.position(),
                       fmt::format("{}: file 'assets/{}' is refused: {}", at, printable(path), *why));
        return;
    }
    // The path as written is kept for messages, the joined one for opening.
    entry.file = path;
    entry.info.file = (assets / path).string();
    entry.info.root = folder.string();
}

void readMember(const std::string& key, const Value& value, AssetEntry& entry, const fs::path& folder,
                FileProblems& problems) {
    const std::string at = entry.at + "." + key;
    // Used by rect and border, whose conditions call readFour themselves. When it fails it has
    // reported the problem, and the chain runs on to tests that cannot match the same key, so the
    // member stays unset.
    int four[4] = {};
    if (key == "file") {
        readFile(value, entry, folder, problems);
    } else if (key == "width") {
        entry.width = readSize(value, at, problems);
    } else if (key == "height") {
        entry.height = readSize(value, at, problems);
    } else if (key == "length") {
        entry.length = readLength(value, at, problems);
    } else if (key == "node") {
        if (value.isString() && !value.asString().empty())
            entry.node = value.asString();
        else
            problems.error(
                value.position(),
                fmt::format("{}: expected the name of a node of the model, got {}", at, shown(value)));
    } else if (key == "rect" &&
               readFour(value, at, "[x, y, width, height] in whole pixels", 1, four, problems)) {
        entry.rect = PixelRect{four[0], four[1], four[2], four[3]};
    } else if (key == "border" &&
               readFour(value, at, "[left, bottom, right, top] in whole pixels", 0, four, problems)) {
        entry.border = SpriteBorder{four[0], four[1], four[2], four[3]};
    }
}

// What an entry without a file must give instead; it is listed either way.
void requireWithoutFile(AssetEntry& entry, const Value& description, FileProblems& problems) {
    // Looks at what is written, not at what was accepted: a width of -5 has had its error already
    // and is not called missing too.
    const auto missing = [&](const char* member, std::string_view what = {}) {
        if (!description.find(member))
            problems.error(description.position(), fmt::format("{}.{}: missing{}", entry.at, member, what));
    };
    switch (entry.info.kind) {
    case AssetKind::Texture:
    case AssetKind::Sprite:
        missing("width");
        missing("height");
        if (entry.rect) {
            problems.error(
                entry.positionOf("rect"),
                fmt::format("{}.rect: a sprite without a file has no image to take a rectangle of; "
                            "the whole sprite is used",
                            entry.at));
            // Left in place, the rectangle would be taken as written by placeSprite; once cleared,
            // the sprite covers its whole written size.
            entry.rect.reset();
        }
        break;
    case AssetKind::Clip:
        missing("length");
        break;
    case AssetKind::Mesh:
        missing("file", "; a mesh is read from a glTF file, and without one a cube is drawn in its place");
        break;
    case AssetKind::Font:
        missing("file", "; the default font is used in its place");
        break;
    }
}

// The steps depend on their order: members, then the file, then the written sizes when there is no
// file, then the sprite's rectangle. The caller must pass a string or an object, since anything
// but a string is read as an object.
AssetInfo readEntry(const KindForm& form, const std::string& name, const Value& description,
                    const fs::path& folder, FileProblems& problems) {
    AssetEntry entry;
    entry.info.kind = form.kind;
    entry.info.name = name;
    // The name is made printable for messages only; info.name keeps it as written.
    entry.at = fmt::format("assets.{}.{}", form.key, printable(name));
    // Points into the caller's value for positionOf; the entry is local and does not outlive it.
    entry.description = &description;
    if (description.isString()) {
        readFile(description, entry, folder, problems);
    } else {
        for (const auto& [key, member] : description.asObject())
            if (knownMember(form.kind, key))
                readMember(key, member, entry, folder, problems);
            else
                problems.error(member.keyPosition(), fmt::format("{}.{}: unknown member (the members are {})",
                                                                 entry.at, printable(key), form.members));
    }
    // Tells a refused file from one never written. For {"file": 5} the path error is enough, and
    // asking for width and height as well would mislead; {} gets the missing-member messages.
    const bool fileWritten = description.isString() || description.find("file");
    if (!entry.info.file.empty())
        readAssetFile(entry, folder, problems);
    else if (!fileWritten)
        requireWithoutFile(entry, description, problems);
    // readAssetFile did not run, so the written numbers are copied here. This must come before
    // placeSprite: a sprite written as 64 x 32 gets the rectangle [0, 0, 64, 32] from them.
    if (entry.info.file.empty()) {
        entry.info.width = entry.width.value_or(0);
        entry.info.height = entry.height.value_or(0);
        entry.info.length = entry.length.value_or(0.0f);
    }
    if (form.kind == AssetKind::Sprite)
        placeSprite(entry, problems);
    // A member of a local is not moved on return by itself; without std::move the whole info would
    // be copied.
    return std::move(entry.info);
}

// Appends to `out`, which the kinds share. An entry of the wrong type is skipped alone, and its
// neighbours are still read.
void readKind(const KindForm& form, const Value& v, const fs::path& folder, std::vector<AssetInfo>& out,
              FileProblems& problems) {
    if (!v.isObject()) {
        problems.error(v.position(),
                       fmt::format("assets.{}: expected an object of name: file or description, got {}",
                                   form.key, v.kindName()));
        return;
    }
    const auto& presets = EnumNames<MeshPreset>::names;
    for (const auto& [assetName, description] : v.asObject()) {
        const std::string at = fmt::format("assets.{}.{}", form.key, printable(assetName));
        if (!description.isObject() && !description.isString()) {
            problems.error(
                description.position(),
                fmt::format("{}: expected a file path or an object, got {}", at, description.kindName()));
            continue;
        }
        // The clash is an error, but the entry is read and listed all the same, so problems in its
        // file show up in the same run.
        if (form.kind == AssetKind::Mesh &&
            std::find(presets.begin(), presets.end(), assetName) != presets.end())
            problems.error(
                description.keyPosition(),
                fmt::format("{}: the name is that of a mesh preset, which a mesh filter naming '{}' "
                            "shows; rename the asset to reach it",
                            at, printable(assetName)));
        out.push_back(readEntry(form, assetName, description, folder, problems));
    }
}

} // namespace

// Returns what could be read, in the order the objects are walked; a value that is no object gives
// an empty list. A kind that is not written is no problem.
std::vector<AssetInfo> readAssets(const Value& v, const fs::path& folder, FileProblems& problems) {
    std::vector<AssetInfo> assets;
    if (!v.isObject()) {
        problems.error(v.position(), fmt::format("assets: expected an object, got {}", v.kindName()));
        return assets;
    }
    for (const auto& [key, member] : v.asObject()) {
        const std::string_view name = key; // clang 14 lambdas cannot capture a structured binding
        // The key must match a row exactly, case included. An unknown one is reported at its key,
        // and the loop goes on with the other kinds.
        const auto form =
            std::find_if(kKinds.begin(), kKinds.end(), [name](const KindForm& k) { return k.key == name; });
        if (form != kKinds.end())
            readKind(*form, member, folder, assets, problems);
        else
            problems.error(
                member.keyPosition(),
                fmt::format(
                    "assets.{}: unknown member (the kinds are textures, sprites, meshes, clips and fonts)",
                    printable(key)));
    }
    return assets;
}

} // namespace lantern
