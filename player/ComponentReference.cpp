/*
 * Prints a reference of the registered component types as plain text, Markdown or JSON. The
 * constructor fills a registry of its own, engine types first and game types second, and the count
 * taken between the two steps later tells their origins apart. print picks one type or all of them
 * and passes the choice to the printer for the wanted form. The printers share helpers that turn
 * flags, needs and records into words, and they get default values by formatting a freshly created
 * sample. Fields and their defaults are parallel lists, so an index must mean the same field in
 * both.
 */
#include "player/ComponentReference.h"

#include "engine/core/NearestName.h"
#include "engine/core/Value.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"

#include <fmt/format.h>

#include <ostream>
#include <set>

namespace lantern {

namespace {

// Pairs each callback bit with the words printed for it. The order here is the order in the
// output, and a bit without a row here would not be listed at all.
constexpr std::pair<std::uint32_t, const char*> kCallbacks[] = {
    {kFirstFrameCallback, "first frame"}, {kFrameCallback, "frame"},
    {kAfterFrameCallback, "after frame"}, {kPhysicsStepCallback, "physics step"},
    {kOverlayCallback, "overlay"},        {kTriggerCallback, "trigger"},
    {kPointerCallback, "pointer"},        {kRenderObjectCallback, "render object"},
};

// Tests the type's callback mask against each row of kCallbacks, so a type with the overlay and
// frame bits gives "frame", then "overlay". Running in edit mode is a separate flag and comes
// last.
std::vector<std::string> callbackNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const auto& [bit, name] : kCallbacks)
        if (type.callbacks & bit)
            names.emplace_back(name);
    if (type.runsInEditMode)
        names.emplace_back("runs in edit mode");
    return names;
}

// The separator depends on whether anything has been written yet: "frame" and "overlay" become
// "frame, overlay", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

// An empty result means there is nothing to note; callers test for it to leave out the brackets.
std::string namesNote(FieldNames names) {
    switch (names) {
    case FieldNames::Tag:
        return "names a tag";
    case FieldNames::Layer:
        return "names a layer";
    case FieldNames::Free:
        break;
    }
    return {};
}

// Words each need as a phrase for the text and Markdown forms. An empty list lets the callers drop
// the whole "needs" line.
std::vector<std::string> needNames(const TypeNeeds& needs) {
    std::vector<std::string> out;
    for (const auto& tag : needs.tags)
        out.push_back(fmt::format("tag \"{}\"", tag));
    for (const auto& layer : needs.layers)
        out.push_back(fmt::format("layer \"{}\"", layer));
    for (const auto& component : needs.components)
        out.push_back(fmt::format("a {} on its object", component));
    // Only the first tag goes into this phrase, and the check for an empty list must come before
    // needs.tags[0] is read. With the single tag "Player" the result holds both the tag entry from
    // above and a "Player"-tagged body.
    if (needs.enteringBody)
        out.push_back(needs.tags.empty()
                          ? std::string("a body that can enter it")
                          : fmt::format("a \"{}\"-tagged body that can enter it", needs.tags[0]));
    return out;
}

// An operation without an argument or a return text reads like "ChangeScene() -> none".
std::string signature(const OperationInfo& op) {
    return fmt::format("{}({}) -> {}", op.name, op.arg == ArgKind::None ? "" : argKindName(op.arg),
                       op.returns.empty() ? "none" : op.returns);
}

// A default instance's values, one per field, then one per state entry; "-" where none can be
// made (a type only code adds).
struct Defaults {
    std::vector<std::string> fields;
    std::vector<std::string> state;
};

// Formats the values to strings at once, because the sample is destroyed on return. Without a
// sample the lists are still filled, one "-" per entry, since the printers index them by field
// position.
Defaults defaultsOf(const TypeInfo& type) {
    Defaults out;
    std::unique_ptr<Component> sample = type.create ? type.create() : nullptr;
    for (const auto& field : type.fields)
        out.fields.push_back(sample ? field.format(sample.get()) : "-");
    for (const auto& entry : type.state)
        out.state.push_back(sample ? entry.format(sample.get()) : "-");
    return out;
}

// The record types the type's fields hold, nested ones too, each once.
void collectRecords(const std::vector<FieldInfo>& fields, std::vector<const RecordInfo*>& out) {
    for (const auto& field : fields)
        if (field.record && std::find(out.begin(), out.end(), field.record) == out.end()) {
            // Added before its own fields are searched, so a record that contains itself, directly
            // or through another, ends the recursion instead of repeating it.
            out.push_back(field.record);
            collectRecords(field.record->fields, out);
        }
}

// The records a type's fields and run-time state hold.
std::vector<const RecordInfo*> recordsOf(const TypeInfo& type) {
    // Both passes share one list, so a record held by a field and by the state appears once, in
    // the place the field gave it.
    std::vector<const RecordInfo*> records;
    collectRecords(type.fields, records);
    collectRecords(type.state, records);
    return records;
}

// Prepares text for a Markdown table cell. A bare | would end the cell, so "a|b" becomes "a\|b",
// and empty text becomes "-" to keep the cell visible.
std::string cell(std::string text) {
    std::string out;
    for (char c : text)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out.empty() ? std::string("-") : out;
}

// Picks either the hooks or the plain fields out of one list, so printJson calls it twice on a
// type's fields. A hook carries "passes" and a plain field "default". For plain fields, defaults
// must be as long as fields, because a skipped hook still uses up its index.
Value fieldsJson(const std::vector<FieldInfo>& fields, const std::vector<std::string>& defaults, bool hooks) {
    Value::Array list;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        if (f.hookPasses.has_value() != hooks)
            continue;
        Value::Object entry{{"name", f.name}, {"type", f.typeName}, {"description", f.description}};
        if (hooks)
            entry.emplace_back("passes", std::string(argKindName(*f.hookPasses)));
        else
            entry.emplace_back("default", defaults[i]);
        // From here on the keys are optional: a reader of the JSON must expect "names" and
        // "record" to be absent.
        if (f.names != FieldNames::Free)
            entry.emplace_back("names", f.names == FieldNames::Tag ? "tag" : "layer");
        if (f.record)
            entry.emplace_back("record", f.record->name);
        list.emplace_back(std::move(entry));
    }
    return Value(std::move(list));
}

Value stringsJson(const std::vector<std::string>& items) {
    Value::Array list;
    for (const auto& item : items)
        list.emplace_back(item);
    return Value(std::move(list));
}

} // namespace

ComponentReference::ComponentReference() : types_(std::make_unique<TypeRegistry>()) {
    registerEngineTypes(*types_);
    // Must be read between the two registrations. If the engine adds 40 types, indexes 0 to 39 are
    // the engine's and those from 40 on the game's, which holds as long as the registry lists
    // types in the order they were added.
    engineTypes_ = types_->all().size();
    registerGameTypes(*types_);
}

// Defaulted here, where TypeRegistry is a complete type, as the unique_ptr needs that to delete
// it.
ComponentReference::~ComponentReference() = default;

// Compares addresses, not names, so type has to come from this object's own registry; a TypeInfo
// from elsewhere would count as a game type.
bool ComponentReference::fromEngine(const TypeInfo& type) const {
    for (std::size_t i = 0; i < engineTypes_; ++i)
        if (types_->all()[i].get() == &type)
            return true;
    return false;
}

// An empty name chooses every type. Returns 0 after printing, or 2 for an unknown name, in which
// case out is left untouched and only err is written.
int ComponentReference::print(const std::string& name, Form form, std::ostream& out,
                              std::ostream& err) const {
    std::vector<const TypeInfo*> chosen;
    if (name.empty()) {
        for (const auto& type : types_->all())
            chosen.push_back(type.get());
    } else if (const TypeInfo* type = types_->find(name)) {
        chosen.push_back(type);
    } else {
        // The full list of names is built only on this path, for the hint about a similar name.
        std::vector<std::string> names;
        for (const auto& t : types_->all())
            names.push_back(t->name);
        err << "error: unknown component type '" << name << "'" << NearestName::hint(name, names) << '\n';
        return 2;
    }
    switch (form) {
    case Form::Json:
        printJson(chosen, out);
        break;
    case Form::Markdown:
        printMarkdown(chosen, out);
        break;
    case Form::Text:
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            // Puts a blank line between types, with none before the first or after the last.
            if (i)
                out << '\n';
            printText(*chosen[i], out);
        }
        break;
    }
    return 0;
}

// Writes one heading and then indented lines: fields, state, operations, hooks and records. Hooks
// are kept among the fields, so that list is walked twice, first passing over them and later
// printing them alone.
void ComponentReference::printText(const TypeInfo& type, std::ostream& out) const {
    const Defaults defaults = defaultsOf(type);
    out << type.name << " (" << (fromEngine(type) ? "engine" : "game") << ")";
    if (!type.create)
        out << ", added by code only";
    out << "\n  " << type.description << '\n';
    if (const auto callbacks = callbackNames(type); !callbacks.empty())
        out << "  callbacks: " << joined(callbacks) << '\n';
    if (const auto needs = needNames(type.needs); !needs.empty())
        out << "  needs: " << joined(needs) << '\n';
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        const FieldInfo& f = type.fields[i];
        // Skips the hook but not its index, so defaults.fields[i] still belongs to field i.
        if (f.hookPasses)
            continue;
        const std::string note = namesNote(f.names);
        out << fmt::format("  field {}: {} = {}{} - {}\n", f.name, f.typeName, defaults.fields[i],
                           note.empty() ? "" : " (" + note + ")", f.description);
    }
    for (std::size_t i = 0; i < type.state.size(); ++i)
        out << fmt::format("  state {}: {} = {} - {}\n", type.state[i].name, type.state[i].typeName,
                           defaults.state[i], type.state[i].description);
    for (const auto& op : type.operations)
        out << fmt::format("  operation {} - {}\n", signature(op), op.description);
    for (const auto& f : type.fields)
        if (f.hookPasses)
            out << fmt::format("  hook {} (passes {}) - {}\n", f.name, argKindName(*f.hookPasses),
                               f.description);
    // Record defaults come from the RecordInfo itself, not from the sample made above.
    for (const RecordInfo* record : recordsOf(type))
        for (std::size_t i = 0; i < record->fields.size(); ++i)
            out << fmt::format("  record {}.{}: {} = {} - {}\n", record->name, record->fields[i].name,
                               record->fields[i].typeName, record->defaults[i],
                               record->fields[i].description);
}

// The introduction says that a test compares the generated file with the program, so after a
// change to wording or order here, or to a registration, the script has to be run again.
void ComponentReference::printMarkdown(const std::vector<const TypeInfo*>& types, std::ostream& out) const {
    out << "# Components\n\n"
           "Every component type a scene file can name, the engine's and the game's, as their\n"
           "registrations declare them. Generated by `lantern types --markdown` (run\n"
           "`tools/update-components.sh`); a test fails when this file and the program differ.\n"
           "Defaults are the values of a component no scene has set, in the `dump` form. State is\n"
           "what a behaviour keeps while it runs: `dump` shows it, marked `(state)`; scene files and\n"
           "`set` cannot change it.\n";
    // Goes through the list twice to group the types by origin. Both headings are printed even
    // when a group is empty, as happens when a single type was chosen.
    for (const bool engine : {true, false}) {
        out << (engine ? "\n## Engine components\n" : "\n## Game behaviours\n");
        for (const TypeInfo* type : types) {
            if (fromEngine(*type) != engine)
                continue;
            const Defaults defaults = defaultsOf(*type);
            out << "\n### " << type->name << "\n\n" << type->description << '\n';
            if (!type->create)
                out << "\nAdded by code only; scene files cannot add it.\n";
            if (const auto callbacks = callbackNames(*type); !callbacks.empty())
                out << "\nCallbacks: " << joined(callbacks) << ".\n";
            if (const auto needs = needNames(type->needs); !needs.empty())
                out << "\nNeeds: " << joined(needs) << ".\n";
            // Holds the table head back until the first plain field turns up, so a type with
            // nothing but hooks gets no empty table.
            bool header = false;
            for (std::size_t i = 0; i < type->fields.size(); ++i) {
                const FieldInfo& f = type->fields[i];
                if (f.hookPasses)
                    continue;
                // std::exchange returns the old flag and sets it to true in one step, so the head
                // is printed for the first row only.
                if (!std::exchange(header, true))
                    out << "\n| field | type | default | description |\n|---|---|---|---|\n";
                const std::string note = namesNote(f.names);
                out << fmt::format("| `{}` | {} | `{}` | {}{} |\n", f.name, cell(f.typeName),
                                   cell(defaults.fields[i]), cell(f.description),
                                   note.empty() ? "" : " (" + note + ")");
            }
            if (!type->state.empty()) {
                out << "\n| state | type | at start | description |\n|---|---|---|---|\n";
                for (std::size_t i = 0; i < type->state.size(); ++i)
                    out << fmt::format("| `{}` | {} | `{}` | {} |\n", type->state[i].name,
                                       cell(type->state[i].typeName), cell(defaults.state[i]),
                                       cell(type->state[i].description));
            }
            if (!type->operations.empty()) {
                out << "\n| operation | argument | returns | description |\n|---|---|---|---|\n";
                for (const auto& op : type->operations)
                    out << fmt::format("| `{}` | {} | {} | {} |\n", op.name, argKindName(op.arg),
                                       op.returns.empty() ? "none" : cell(op.returns), cell(op.description));
            }
            // Reset so that the hook table gets a head of its own.
            header = false;
            for (const auto& f : type->fields)
                if (f.hookPasses) {
                    if (!std::exchange(header, true))
                        out << "\n| hook | passes | description |\n|---|---|---|\n";
                    out << fmt::format("| `{}` | {} | {} |\n", f.name, argKindName(*f.hookPasses),
                                       cell(f.description));
                }
            // The list starts afresh for each type, so a record used by two types is written out
            // under both.
            for (const RecordInfo* record : recordsOf(*type)) {
                out << "\nRecord `" << record->name << "`:\n\n| field | type | default | description |\n"
                    << "|---|---|---|---|\n";
                for (std::size_t i = 0; i < record->fields.size(); ++i)
                    out << fmt::format("| `{}` | {} | `{}` | {} |\n", record->fields[i].name,
                                       cell(record->fields[i].typeName), cell(record->defaults[i]),
                                       cell(record->fields[i].description));
            }
        }
    }
}

// Writes one array, even for a single chosen type. Each type's object has the same top-level keys,
// with empty arrays where there is nothing to list.
void ComponentReference::printJson(const std::vector<const TypeInfo*>& types, std::ostream& out) const {
    Value::Array list;
    for (const TypeInfo* type : types) {
        const Defaults defaults = defaultsOf(*type);
        Value::Array operations;
        // An operation with no return text gets an empty Value under "returns", where the other
        // two forms print "none".
        for (const auto& op : type->operations)
            operations.emplace_back(
                Value::Object{{"name", op.name},
                              {"argument", std::string(argKindName(op.arg))},
                              {"returns", op.returns.empty() ? Value() : Value(op.returns)},
                              {"description", op.description}});
        Value::Array recordList;
        for (const RecordInfo* record : recordsOf(*type))
            recordList.emplace_back(Value::Object{
                {"name", record->name}, {"fields", fieldsJson(record->fields, record->defaults, false)}});
        // Given as plain names sorted by kind, not as the phrases from needNames, so a program can
        // use them without taking sentences apart.
        const TypeNeeds& needs = type->needs;
        list.emplace_back(Value::Object{
            {"name", type->name},
            {"origin", fromEngine(*type) ? "engine" : "game"},
            {"sceneCanAdd", static_cast<bool>(type->create)},
            {"description", type->description},
            {"callbacks", stringsJson(callbackNames(*type))},
            {"needs", Value::Object{{"tags", stringsJson(needs.tags)},
                                    {"layers", stringsJson(needs.layers)},
                                    {"components", stringsJson(needs.components)},
                                    {"enteringBody", needs.enteringBody}}},
            {"fields", fieldsJson(type->fields, defaults.fields, false)},
            {"state", fieldsJson(type->state, defaults.state, false)},
            {"operations", Value(std::move(operations))},
            {"hooks", fieldsJson(type->fields, defaults.fields, true)},
            {"records", Value(std::move(recordList))},
        });
    }
    out << Value(std::move(list)).toText() << '\n';
}

} // namespace lantern
