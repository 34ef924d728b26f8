#pragma once

#include "engine/assets/Assets.h"
#include "engine/scene/FieldCodec.h"

#include <memory>
#include <string>
#include <string_view>

namespace lantern {

// A field naming one of the project's data assets (the manifest's "dataAssets" member: a name,
// a record type and the record's fields). The field holds its own read-only copy of the record;
// a missing asset, one of another type, or bad fields are reported and leave the field empty.
template <class R> class DataAsset {
public:
    DataAsset() = default;
    DataAsset(std::string name, std::shared_ptr<const R> record)
        : name_(std::move(name)), record_(std::move(record)) {}

    explicit operator bool() const { return record_ != nullptr; }
    const R* get() const { return record_.get(); }
    const R* operator->() const { return record_.get(); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::shared_ptr<const R> record_;
};

template <class R> struct FieldCodec<DataAsset<R>> {
    static std::string name() { return std::string(R::kRecordName) + " asset"; }
    static bool read(DataAsset<R>& out, const Value& v, FieldContext& ctx) {
        out = {};
        if (v.isNull())
            return true;
        if (!v.isString()) {
            ctx.error(fmt::format("expected the name of a {} asset, got {}", R::kRecordName, v.kindName()));
            return false;
        }
        const Assets* assets = ctx.assets();
        const DataAssetInfo* info = assets ? assets->findData(v.asString()) : nullptr;
        if (!info) {
            ctx.error(fmt::format("unknown data asset '{}'", v.asString()));
            return false;
        }
        if (info->type != R::kRecordName) {
            ctx.error(
                fmt::format("data asset '{}' is a {}, not a {}", info->name, info->type, R::kRecordName));
            return false;
        }
        auto record = std::make_shared<R>();
        ctx.push("<" + info->name + ">", info->fields, /*elsewhere*/ true);
        const bool ok = FieldCodec<R>::read(*record, info->fields, ctx);
        ctx.pop();
        out = DataAsset<R>(info->name, std::move(record));
        return ok;
    }
    static std::string format(const DataAsset<R>& a) { return a ? Value(a.name()).toText() : "null"; }
};

} // namespace lantern
