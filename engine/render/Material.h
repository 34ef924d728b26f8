#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/FieldCodec.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

// What a texture property holds: an asset texture, a render texture, or nothing.
struct MaterialTexture {
    Texture asset;
    RenderTexturePtr renderTexture;
    bool empty() const { return !asset && !renderTexture; }
    // The asset's name, the render texture's name, or "".
    std::string name() const;
};

// A material: a shader name, a main colour and named properties. The shader declares which
// properties exist (the project's "materials" member lists them); setting a property the shader
// does not declare still stores it, as shaders read only theirs. Materials are shared: every
// renderer naming one uses the same object, so a change shows on all of them; a renderer's own
// instance (Renderer::material) is a copy.
class Material : public Object {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    Material(std::string name, std::string shader, std::vector<std::string> properties);
    // A copy with its own property values, named "<name> (Instance)".
    std::shared_ptr<Material> instance() const;

    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_; }
    Color color = colors::white;

    // Whether the shader declares the property.
    bool hasProperty(std::string_view property) const;
    const std::vector<std::string>& properties() const { return properties_; }

    // An empty texture clears the property.
    void setTexture(std::string_view property, MaterialTexture texture);
    MaterialTexture texture(std::string_view property) const; // empty when unset
    Texture mainTexture() const { return texture(kMainTexture).asset; }
    void setMainTexture(const Texture& texture) {
        setTexture(kMainTexture, MaterialTexture{texture, nullptr});
    }

    void setMatrix(std::string_view property, const Mat4& matrix);
    std::optional<Mat4> matrix(std::string_view property) const;

    // "name shader=... color=(r, g, b, a) _MainTex=... _ProjMatrix=set", for dumps.
    std::string describe() const;

private:
    std::string name_;
    std::string shader_;
    std::vector<std::string> properties_;
    std::map<std::string, MaterialTexture, std::less<>> textures_;
    std::map<std::string, Mat4, std::less<>> matrices_;
};

using MaterialPtr = std::shared_ptr<Material>;

// A material field names one of the project's materials; an unknown name is reported.
template <> struct FieldCodec<MaterialPtr> {
    static std::string_view name() { return "material"; }
    static bool read(MaterialPtr& out, const Value& v, FieldContext& ctx);
    static std::string format(const MaterialPtr& m);
};

} // namespace lantern
