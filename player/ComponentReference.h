#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace lantern {

class TypeRegistry;
struct TypeInfo;

// `lantern types`: every component type of the engine and the game, as reflection declares it
// (fields with their type, default and description; run-time state; operations with their
// argument and result; hooks; callbacks; needs). docs/components.md is its Markdown form.
class ComponentReference {
public:
    enum class Form { Text, Json, Markdown };

    ComponentReference();
    ~ComponentReference();
    ComponentReference(const ComponentReference&) = delete;
    ComponentReference& operator=(const ComponentReference&) = delete;

    // Prints one type (by name) or all of them. Returns the exit status: 2 for an unknown name,
    // with a line on `err` naming the nearest.
    int print(const std::string& name, Form form, std::ostream& out, std::ostream& err) const;

    const TypeRegistry& types() const { return *types_; }
    // Whether the type is the engine's (else the game's).
    bool fromEngine(const TypeInfo& type) const;

private:
    void printText(const TypeInfo& type, std::ostream& out) const;
    void printMarkdown(const std::vector<const TypeInfo*>& types, std::ostream& out) const;
    void printJson(const std::vector<const TypeInfo*>& types, std::ostream& out) const;

    std::unique_ptr<TypeRegistry> types_;
    std::size_t engineTypes_ = 0;
};

} // namespace lantern
