#include "engine/files/internal/AssetsReader.h"

#include "engine/core/MessageText.h"
#include "engine/files/internal/ReaderText.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace lantern {

namespace {

void readSize(const Value& entry, const std::string& at, const char* member, int& out,
              FileProblems& problems) {
    const Value* value = entry.find(member);
    if (!value)
        problems.error(fmt::format("{}.{}: missing", at, member));
    else if (!value->isInt() || value->asInt() <= 0 || value->asInt() > 65536)
        problems.error(fmt::format("{}.{}: expected a size in pixels 1..65536, got {}", at, member,
                                   numberOrKind(*value)));
    else
        out = static_cast<int>(value->asInt());
}

void readLength(const Value& entry, const std::string& at, float& out, FileProblems& problems) {
    const Value* length = entry.find("length");
    if (!length)
        problems.error(fmt::format("{}.length: missing", at));
    else if (!length->isNumber() || !std::isfinite(length->asNumber()) || length->asNumber() < 0)
        problems.error(fmt::format("{}.length: expected seconds >= 0, got {}", at, numberOrKind(*length)));
    else
        out = static_cast<float>(length->asNumber());
}

void readKind(const Value& v, AssetKind kind, const std::string& where, std::vector<AssetInfo>& out,
              FileProblems& problems) {
    if (!v.isObject()) {
        problems.error(
            fmt::format("{}: expected an object of name: description, got {}", where, v.kindName()));
        return;
    }
    for (const auto& [assetName, description] : v.asObject()) {
        const std::string at = where + "." + printable(assetName);
        if (!description.isObject()) {
            problems.error(fmt::format("{}: expected an object, got {}", at, description.kindName()));
            continue;
        }
        AssetInfo info;
        info.kind = kind;
        info.name = assetName;
        if (kind == AssetKind::Clip) {
            readLength(description, at, info.length, problems);
        } else {
            readSize(description, at, "width", info.width, problems);
            readSize(description, at, "height", info.height, problems);
        }
        for (const auto& [key, member] : description.asObject()) {
            (void)member;
            const bool known =
                kind == AssetKind::Clip ? key == "length" : (key == "width" || key == "height");
            if (!known)
                problems.error(fmt::format("{}.{}: unknown member", at, printable(key)));
        }
        out.push_back(std::move(info));
    }
}

} // namespace

std::vector<AssetInfo> readAssets(const Value& v, FileProblems& problems) {
    std::vector<AssetInfo> assets;
    if (!v.isObject()) {
        problems.error(fmt::format("assets: expected an object, got {}", v.kindName()));
        return assets;
    }
    for (const auto& [key, member] : v.asObject()) {
        if (key == "textures")
            readKind(member, AssetKind::Texture, "assets.textures", assets, problems);
        else if (key == "sprites")
            readKind(member, AssetKind::Sprite, "assets.sprites", assets, problems);
        else if (key == "clips")
            readKind(member, AssetKind::Clip, "assets.clips", assets, problems);
        else
            problems.error(fmt::format(
                "assets.{}: unknown member (the kinds are textures, sprites and clips)", printable(key)));
    }
    return assets;
}

} // namespace lantern
