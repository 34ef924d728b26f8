#pragma once

#include "engine/core/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

enum class AssetKind { Texture, Sprite, Clip };

// What the game knows of an asset without loading it: its name and size. Textures and sprites
// have a size in pixels; clips a length in seconds.
struct AssetInfo {
    AssetKind kind = AssetKind::Texture;
    std::string name;
    int width = 0;
    int height = 0;
    float length = 0.0f;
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
