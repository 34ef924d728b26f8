/*
 * Keeps two tables in insertion order, searched linearly: shared immutable descriptions keyed by
 * kind and name, and data records held by value, keyed by name alone. Adding an existing key
 * overwrites its slot, so keys stay unique and order holds.
 */
#include "engine/assets/Assets.h"

namespace lantern {

const std::string& emptyAssetName() {
    static const std::string empty;
    return empty;
}

void Assets::add(AssetInfo info) {
    auto shared = std::make_shared<const AssetInfo>(std::move(info));
    // A texture and a sprite may both be named "hero". Replacing swaps the slot's pointer, so
    // references handed out earlier keep the old description and compare unequal to new ones.
    for (auto& existing : assets_)
        if (existing->kind == shared->kind && existing->name == shared->name) {
            existing = std::move(shared);
            return;
        }
    assets_.push_back(std::move(shared));
}

void Assets::addSized(AssetKind kind, std::string name, int width, int height, float length) {
    AssetInfo info;
    info.kind = kind;
    info.name = std::move(name);
    info.width = width;
    info.height = height;
    info.length = length;
    add(std::move(info));
}

std::shared_ptr<const AssetInfo> Assets::findShared(AssetKind kind, std::string_view name) const {
    for (const auto& a : assets_)
        if (a->kind == kind && a->name == name)
            return a;
    return nullptr;
}

// The result lasts only while the table or some reference still holds the description.
const AssetInfo* Assets::find(AssetKind kind, std::string_view name) const {
    return findShared(kind, name).get();
}

std::vector<const AssetInfo*> Assets::all() const {
    std::vector<const AssetInfo*> out;
    out.reserve(assets_.size());
    for (const auto& a : assets_)
        out.push_back(a.get());
    return out;
}

void Assets::addData(DataAssetInfo info) {
    for (auto& existing : data_)
        if (existing.name == info.name) {
            existing = std::move(info);
            return;
        }
    data_.push_back(std::move(info));
}

// Points into the vector itself, so don't keep the result across addData, which may reallocate, or
// clear.
const DataAssetInfo* Assets::findData(std::string_view name) const {
    for (const auto& d : data_)
        if (d.name == name)
            return &d;
    return nullptr;
}

std::vector<const DataAssetInfo*> Assets::allData() const {
    std::vector<const DataAssetInfo*> out;
    out.reserve(data_.size());
    for (const auto& d : data_)
        out.push_back(&d);
    return out;
}

} // namespace lantern
