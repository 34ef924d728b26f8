#pragma once

#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <map>
#include <string>
#include <vector>

namespace lantern::test {

// A field context for reading fields without a scene file. A reference is the referred object's
// name as a string; components are the first accepted one on that object. Errors are kept with
// the nested field path in front ("[1].distance: expected float, got string").
class FieldContextStub : public FieldContext {
public:
    explicit FieldContextStub(const TypeRegistry& types) : types_(&types) {}

    std::map<std::string, GameObject*> objects;
    std::map<std::string, const Prefab*> prefabs;
    const Assets* assetTable = nullptr; // what asset fields are looked up in
    std::vector<std::string> errors;

    GameObject* resolveObject(const Value& ref) override {
        if (ref.isNull())
            return nullptr;
        if (ref.isString())
            if (auto it = objects.find(ref.asString()); it != objects.end())
                return it->second;
        error("no object " + ref.toText());
        return nullptr;
    }
    Component* resolveComponent(const Value& ref, const std::function<bool(Component&)>& accepts,
                                std::string_view wanted) override {
        if (ref.isNull())
            return nullptr;
        if (ref.isString())
            if (auto it = objects.find(ref.asString()); it != objects.end())
                for (const auto& c : it->second->components())
                    if (!c->destroyed() && accepts(*c))
                        return c.get();
        error("no " + std::string(wanted) + " on " + ref.toText());
        return nullptr;
    }
    const Prefab* resolvePrefab(const Value& ref) override {
        if (ref.isNull())
            return nullptr;
        if (ref.isString())
            if (auto it = prefabs.find(ref.asString()); it != prefabs.end())
                return it->second;
        error("no template " + ref.toText());
        return nullptr;
    }
    void error(std::string message) override {
        const std::string where = path();
        errors.push_back(where.empty() ? std::move(message) : where + ": " + message);
    }
    const TypeRegistry& types() const override { return *types_; }
    const Assets* assets() const override { return assetTable; }

private:
    const TypeRegistry* types_;
};

} // namespace lantern::test
