// The component reference: every registration is described, and docs/components.md is what the
// program prints, so the reference cannot go stale.
#include "player/ComponentReference.h"

#include "engine/files/Json.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace lantern;

namespace {

// `status` and `err` may be null for callers that need only the text. An empty `name` asks for all
// types.
std::string printed(const std::string& name, ComponentReference::Form form, int* status = nullptr,
                    std::string* err = nullptr) {
    std::ostringstream out;
    std::ostringstream errors;
    const int code = ComponentReference().print(name, form, out, errors);
    if (status)
        *status = code;
    if (err)
        *err = errors.str();
    return out.str();
}

// Descends into records, so a field at any depth is checked. A nested field is reported under its
// record's name, not under that of the component that holds it.
void expectDescribed(const std::string& owner, const std::vector<FieldInfo>& fields) {
    for (const FieldInfo& f : fields) {
        EXPECT_FALSE(f.description.empty()) << owner << "." << f.name << " has no description";
        if (f.record)
            expectDescribed(f.record->name, f.record->fields);
    }
}

} // namespace

TEST(ComponentReference, EveryTypeFieldStateOperationHookAndRecordFieldIsDescribed) {
    const ComponentReference reference;
    // An empty registry would pass the loop below without checking anything, hence the lower
    // bound.
    ASSERT_GT(reference.types().all().size(), 100u);
    for (const auto& type : reference.types().all()) {
        EXPECT_FALSE(type->description.empty()) << type->name << " has no description";
        expectDescribed(type->name, type->fields);
        expectDescribed(type->name, type->state);
        for (const OperationInfo& op : type->operations)
            EXPECT_FALSE(op.description.empty()) << type->name << "." << op.name << " has no description";
    }
}

TEST(ComponentReference, CommittedDocumentIsWhatTheProgramPrints) {
    const auto path = std::filesystem::path(LANTERN_SOURCE_DIR) / "docs" / "components.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The whole texts are compared, so even a different last newline fails. Comparing inside
    // EXPECT_TRUE keeps a failure to the hint below instead of printing both documents.
    EXPECT_TRUE(committed == printed("", ComponentReference::Form::Markdown))
        << "docs/components.md is out of date: run tools/update-components.sh";
}

TEST(ComponentReference, OneTypeInTextShowsDefaultsOperationsHooksAndRecords) {
    const std::string text = printed("Slider", ComponentReference::Form::Text);
    EXPECT_TRUE(text.starts_with("Slider (engine)\n")) << text;
    // The expected pieces stop at the dash before the description, so descriptions can be reworded
    // without breaking this test, while a changed type or default does break it.
    EXPECT_NE(text.find("  field maxValue: float = 1.0 - "), std::string::npos) << text;
    EXPECT_NE(text.find("  operation SetValue(float) -> none - "), std::string::npos) << text;
    EXPECT_NE(text.find("  hook onValueChanged (passes float) - "), std::string::npos) << text;
    // A second type covers record fields and the callbacks line, which the checks on the slider do
    // not touch.
    const std::string grab = printed("DragRigidbodyUse", ComponentReference::Form::Text);
    EXPECT_NE(grab.find("  record GrabObjectClass.m_PickupRange: float = 3.0 - "), std::string::npos) << grab;
    EXPECT_NE(grab.find("  callbacks: physics step\n"), std::string::npos) << grab;
}

TEST(ComponentReference, JsonListsEveryTypeWithItsOrigin) {
    std::string error;
    const auto parsed = parseJson(printed("", ComponentReference::Form::Json), error);
    // Stops here on a parse failure, since the loop below dereferences the result.
    ASSERT_TRUE(parsed && parsed->isArray()) << error;
    bool sawEngine = false;
    bool sawGame = false;
    for (const Value& type : parsed->asArray()) {
        // Only the presence of these keys is required; a type without hooks still has to carry the
        // key.
        ASSERT_TRUE(type.find("name") && type.find("fields") && type.find("operations") &&
                    type.find("hooks"));
        // One type of each origin anywhere in the array is enough.
        sawEngine = sawEngine || type.find("origin")->asString() == "engine";
        sawGame = sawGame || type.find("origin")->asString() == "game";
    }
    EXPECT_TRUE(sawEngine && sawGame);
}

TEST(ComponentReference, UnknownTypeNamesTheNearestWithStatus2) {
    // Starts at 0 so that the 2 expected below can only come from the call.
    int status = 0;
    std::string err;
    // The name is one letter short of a real type. Nothing may go to the normal output, only the
    // error line with the suggestion.
    EXPECT_EQ(printed("TriggerOnActiv", ComponentReference::Form::Text, &status, &err), "");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "error: unknown component type 'TriggerOnActiv'; did you mean 'TriggerOnActive'?\n");
}
