#include "engine/render/Material.h"

namespace lantern {

bool FieldCodec<MaterialPtr>::read(MaterialPtr& out, const Value& v, FieldContext& ctx) {
    out = nullptr;
    if (v.isNull())
        return true;
    if (!v.isString()) {
        ctx.error(fmt::format("expected a material name, got {}", v.kindName()));
        return false;
    }
    out = ctx.material(v.asString());
    if (!out)
        ctx.error(fmt::format("unknown material '{}'", v.asString()));
    return out != nullptr;
}

std::string FieldCodec<MaterialPtr>::format(const MaterialPtr& m) {
    return m ? Value(m->name()).toText() : "null";
}

} // namespace lantern
