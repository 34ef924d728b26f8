#pragma once

#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

struct MeshData;

enum class AssetKind { Texture, Sprite, Clip, Mesh, Font };

// A rectangle of an image in pixels, from its top left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The borders of a sprite that nine-slice scaling keeps unstretched, pixels.
struct SpriteBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// What the game knows of an asset: its name, the file it is read from (inside the project's
// assets/ folder), and what the file gives without decoding everything. Textures and sprites
// have a size in pixels (a sprite's is that of its rectangle of the image), clips a length in
// seconds, meshes their triangles (read when the project opens, for bounds and game code).
struct AssetInfo {
    AssetKind kind = AssetKind::Texture;
    std::string name;
    int width = 0;
    int height = 0;
    float length = 0.0f;
    std::string file;    // the file's path; "" for an asset with no file (a size only)
    std::string root;    // the project folder the file must stay inside (AssetFile checks it at every open)
    PixelRect rect;      // sprites: the part of the image; the whole image when none is given
    SpriteBorder border; // sprites: nine-slice borders
    std::shared_ptr<const MeshData> mesh; // meshes: null when the file could not be read
    // Why the file could not be used when the project was opened, which was then reported with
    // the stand-in the run time uses; "" when it could, or was not read. What later stands in for
    // such an asset says nothing more, so each bad asset gives one warning.
    std::string fileProblem;
};

// A field's reference to an asset of one kind, by name; empty when unset. It shares the asset's
// description, so it stays valid whatever happens to the table.
template <AssetKind K> class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<const AssetInfo> info) : info_(std::move(info)) {}

    bool empty() const { return info_ == nullptr; }
    explicit operator bool() const { return info_ != nullptr; }
    const AssetInfo* info() const { return info_.get(); }
    // "" when empty.
    const std::string& name() const;
    int width() const { return info_ ? info_->width : 0; }
    int height() const { return info_ ? info_->height : 0; }
    float length() const { return info_ ? info_->length : 0.0f; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.info_ == b.info_; }

private:
    std::shared_ptr<const AssetInfo> info_;
};

using Texture = AssetRef<AssetKind::Texture>;
using Sprite = AssetRef<AssetKind::Sprite>;
using AudioClip = AssetRef<AssetKind::Clip>;
using MeshAsset = AssetRef<AssetKind::Mesh>;
using FontAsset = AssetRef<AssetKind::Font>;

const std::string& emptyAssetName();
template <AssetKind K> const std::string& AssetRef<K>::name() const {
    return info_ ? info_->name : emptyAssetName();
}

// A data asset: a named record of a registered type, kept as data until a field reads it.
struct DataAssetInfo {
    std::string name;
    std::string type; // the record type's name
    Value fields;     // an object of the record's fields
};

// The project's assets by kind and name, as the manifest lists them.
class Assets {
public:
    void add(AssetInfo info);
    // An asset with no file, known by its size or length only (code and tests that need no pixels).
    void addSized(AssetKind kind, std::string name, int width, int height, float length = 0.0f);
    const AssetInfo* find(AssetKind kind, std::string_view name) const;
    template <AssetKind K> AssetRef<K> get(std::string_view name) const {
        return AssetRef<K>(findShared(K, name));
    }
    std::shared_ptr<const AssetInfo> findShared(AssetKind kind, std::string_view name) const;
    std::vector<const AssetInfo*> all() const;
    // Data assets (the manifest's "dataAssets" member); a later one of the same name replaces.
    void addData(DataAssetInfo info);
    const DataAssetInfo* findData(std::string_view name) const;
    std::vector<const DataAssetInfo*> allData() const;
    void clear() {
        assets_.clear();
        data_.clear();
    }

private:
    std::vector<std::shared_ptr<const AssetInfo>> assets_;
    std::vector<DataAssetInfo> data_;
};

} // namespace lantern
