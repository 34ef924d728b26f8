/*
 * Keeps a material's textures and matrices in two maps keyed by property name, and converts
 * materials to dump text and to and from scene field values. The setters do not check a name
 * against the declared list, so a caller that cares asks hasProperty first. Reading a field looks
 * the name up through the context, while instance() builds a new, separate material.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace lantern {

namespace {

// As dumps show names: quoted only when they hold a space.
std::string shown(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

} // namespace

// The render texture's name wins when both are set.
std::string MaterialTexture::name() const {
    if (renderTexture)
        return renderTexture->name;
    return asset.name();
}

Material::Material(std::string name, std::string shader, std::vector<std::string> properties)
    : name_(std::move(name)), shader_(std::move(shader)), properties_(std::move(properties)) {}

// The maps are copied, so later setter calls on one material leave the other alone, but a render
// texture held in them stays the same shared object.
std::shared_ptr<Material> Material::instance() const {
    auto copy = std::make_shared<Material>(name_ + " (Instance)", shader_, properties_);
    copy->color = color;
    copy->textures_ = textures_;
    copy->matrices_ = matrices_;
    return copy;
}

bool Material::hasProperty(std::string_view property) const {
    return std::find(properties_.begin(), properties_.end(), property) != properties_.end();
}

void Material::setTexture(std::string_view property, MaterialTexture texture) {
    if (texture.empty()) {
        // Erasing makes a cleared property look the same as one never set, in texture() and in
        // dumps.
        if (auto it = textures_.find(property); it != textures_.end())
            textures_.erase(it);
        return;
    }
    textures_.insert_or_assign(std::string(property), std::move(texture));
}

MaterialTexture Material::texture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? MaterialTexture{} : it->second;
}

void Material::setMatrix(std::string_view property, const Mat4& matrix) {
    matrices_.insert_or_assign(std::string(property), matrix);
}

std::optional<Mat4> Material::matrix(std::string_view property) const {
    auto it = matrices_.find(property);
    if (it == matrices_.end())
        return std::nullopt;
    return it->second;
}

std::string Material::describe() const {
    // A copy of Wall prints as "Wall (Instance)" with the quotes, because its name holds a space.
    std::string out = shown(name_);
    if (!shader_.empty())
        out += " shader=" + shown(shader_);
    out += " color=" + FieldCodec<Vec4>::format(color);
    for (const auto& [property, texture] : textures_)
        out += fmt::format(" {}={}", property, texture.empty() ? "null" : shown(texture.name()));
    for (const auto& entry : matrices_)
        out += fmt::format(" {}=set", entry.first);
    return out;
}

bool FieldCodec<MaterialPtr>::read(MaterialPtr& out, const Value& v, FieldContext& ctx) {
    // Cleared first, so a failed read leaves null, not the earlier material. A null value also
    // gives null but counts as success.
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
