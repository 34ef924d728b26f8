#pragma once

#include "engine/scene/TypeRegistry.h"

#include <functional>
#include <string>
#include <string_view>

namespace lantern {

class Engine;

// Resolves references in values a script sets ({"ref": "Root/Child"}, by path, inactive objects
// included) and keeps the first error, prefixed with the nested field's path.
class ScriptFieldContext : public FieldContext {
public:
    // `error` must outlive the context.
    ScriptFieldContext(Engine& engine, std::string& error) : engine_(engine), error_(error) {}

    GameObject* resolveObject(const Value& ref) override;
    Component* resolveComponent(const Value& ref, const std::function<bool(Component&)>& accepts,
                                std::string_view wanted) override;
    const Prefab* resolvePrefab(const Value& ref) override;
    void error(std::string message) override;
    const TypeRegistry& types() const override;
    const Assets* assets() const override;

private:
    Engine& engine_;
    std::string& error_;
};

} // namespace lantern
