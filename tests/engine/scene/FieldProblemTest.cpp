/*
 * Reports problems of a component and compares the log lines exactly. The outcome passed in picks
 * the level: Fallback is logged as a warning and NotDone as an error. The Once variants and
 * requireReference share a ReportOnce, which holds back repeats per key until that key is cleared,
 * so the tests depend on the order of their calls. ProbeScene supplies the engine, its log and one
 * registered component on a child object.
 */
#include "engine/scene/FieldProblem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Probe : public Component {
public:
    Ref<GameObject> target;
    static void reflect(TypeBuilder<Probe>& t) { t.field("target", &Probe::target); }
};

// A probe on a child object, so that lines show the object's path rather than its name.
struct ProbeScene {
    test::TestEngine t;
    Probe* probe = nullptr;

    ProbeScene() {
        // The lines begin with this registered name, as in "Probe on 'Rig/Eye'".
        t.engine.types().add<Probe>("Probe");
        GameObject* parent = t.world().createObject("Rig");
        // The world owns the object and its component, so the pointer lasts as long as the engine
        // member does.
        probe = t.world().createObject("Eye", nullptr, parent)->addComponent<Probe>();
    }
    std::vector<std::string> warnings() const { return t.log.texts(LogLevel::Warning); }
    std::vector<std::string> errors() const { return t.log.texts(LogLevel::Error); }
};

TEST(FieldProblem, TheOutcomeSetsTheLevelAndTheLineNamesTypePathAndField) {
    ProbeScene s;
    // The text is a format string whose {} takes the last argument, and the report adds the prefix
    // and the closing full stop. Probe has no field called speed; the name is only printed.
    reportField(*s.probe, Outcome::Fallback, "speed", "is {}; using 0", "NaN");
    reportField(*s.probe, Outcome::NotDone, "speed", "is not set; nothing turns");
    reportProblem(*s.probe, Outcome::NotDone, "entry {} of field 'list' is empty; skipped", 2);
    EXPECT_THAT(s.warnings(), ElementsAre("Probe on 'Rig/Eye': field 'speed' is NaN; using 0."));
    EXPECT_THAT(s.errors(), ElementsAre("Probe on 'Rig/Eye': field 'speed' is not set; nothing turns.",
                                        "Probe on 'Rig/Eye': entry 2 of field 'list' is empty; skipped."));
}

TEST(FieldProblem, OnceReportsAreHeldBackPerKeyUntilCleared) {
    ProbeScene s;
    ReportOnce reports;
    EXPECT_TRUE(reportFieldOnce(*s.probe, reports, Outcome::Fallback, "speed", "is bad; using 0"));
    // The result tells whether a line was logged: false means that the key was already used and
    // this call was held back.
    EXPECT_FALSE(reportFieldOnce(*s.probe, reports, Outcome::Fallback, "speed", "is bad; using 0"));
    // A problem that is not about a field has no name to serve as key, so one is passed. Field
    // reports use the field name, which is what clear("speed") releases.
    EXPECT_TRUE(reportProblemOnce(*s.probe, reports, "camera", Outcome::NotDone, "no camera; nothing shows"));
    EXPECT_FALSE(
        reportProblemOnce(*s.probe, reports, "camera", Outcome::NotDone, "no camera; nothing shows"));
    reports.clear("speed");
    EXPECT_TRUE(reportFieldOnce(*s.probe, reports, Outcome::Fallback, "speed", "is bad; using 0"));
    EXPECT_FALSE(reportProblemOnce(*s.probe, reports, "camera", Outcome::NotDone, "no camera; nothing shows"))
        << "clearing one key leaves the others";
    reports.clearAll();
    EXPECT_TRUE(reportProblemOnce(*s.probe, reports, "camera", Outcome::NotDone, "no camera; nothing shows"));
    // Two warnings are the first speed report and the one after its clear; two errors are the
    // first camera report and the one after clearAll.
    EXPECT_EQ(s.warnings().size(), 2u);
    EXPECT_EQ(s.errors().size(), 2u);
}

TEST(FieldProblem, AReferenceIsNamedUnsetOrDestroyedOnceUntilItHoldsAnObjectAgain) {
    ProbeScene s;
    ReportOnce reports;
    // Returns the referenced object or null, logging the null case once, so a component can call
    // it every frame.
    const auto check = [&] {
        return requireReference(*s.probe, reports, s.probe->target, "target", Outcome::NotDone,
                                "nothing is aimed");
    };
    EXPECT_EQ(check(), nullptr);
    EXPECT_EQ(check(), nullptr);
    GameObject* goal = s.t.world().createObject("Goal");
    s.probe->target = goal;
    // This successful check separates the two failures: the unset pair before it logs one line and
    // the destroyed pair after it logs another.
    EXPECT_EQ(check(), goal);
    s.t.world().destroyNow(*goal);
    EXPECT_EQ(check(), nullptr);
    EXPECT_EQ(check(), nullptr);
    EXPECT_THAT(s.errors(),
                ElementsAre("Probe on 'Rig/Eye': field 'target' is not set; nothing is aimed.",
                            "Probe on 'Rig/Eye': field 'target' is destroyed; nothing is aimed."));
    EXPECT_THAT(s.warnings(), IsEmpty());
}

TEST(FieldProblem, AnObjectWithoutTheComponentAFieldNeedsIsNamedByPath) {
    ProbeScene s;
    // Only the end of a sentence is returned, worded to follow "field 'x'" in a report. A null
    // object reads like an unset field; an existing one is named by its path.
    EXPECT_EQ(lacksComponent(nullptr, "Camera"), "is not set");
    EXPECT_EQ(lacksComponent(&s.probe->gameObject(), "Camera"), "('Rig/Eye') has no Camera");
}

} // namespace
} // namespace lantern
