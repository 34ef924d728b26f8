/*
 * Checks how scene JSON becomes live objects: hierarchy, transforms, component fields, references,
 * templates and event hooks. Each test passes a scene text to load, which writes a one-scene
 * project to a temporary folder, opens it, registers Probe and loads the scene into a test engine.
 * The tests then find objects by path and compare their fields and the logged errors. Probe
 * reflects many kinds of field and records the operations called on it. Expected errors hold exact
 * lines and columns, so changing the spacing of a JSON literal can break them.
 */
#include "engine/files/Project.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"

#include "engine/scene/SceneManager.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace lantern {

namespace {
enum class ProbeMood { Calm, Angry };
} // namespace

// The unnamed namespace closes before this and reopens after it, because an explicit
// specialisation must stand in a namespace that encloses the primary template.
template <> struct EnumNames<ProbeMood> {
    // Errors print this name and not the C++ one, as in "unknown Mood 'Sad' (one of: Calm,
    // Angry)".
    static constexpr std::string_view typeName = "Mood";
    // Listed in enumerator order, so index 1 pairs "Angry" with ProbeMood::Angry. The array size
    // has to grow with the enum.
    static constexpr std::array<std::string_view, 2> names{"Calm", "Angry"};
};

namespace {

// A nested record filled from a JSON object, either alone or as a list element. Members the JSON
// omits keep these initialisers: {"count": 5} gives count 5 and distance 1.
struct Profile {
    static constexpr const char* kRecordName = "Profile";
    float distance = 1.0f;
    int count = 0;
    static void reflect(RecordBuilder<Profile>& r) {
        r.field("distance", &Profile::distance).field("count", &Profile::count);
    }
};

// A component with a field of every kind scene data can set.
class Probe : public Component {
public:
    bool flag = false;
    // Tests rely on this default: a refused value such as "five" leaves count at 3.
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Vec2 v2{0.0f};
    Vec3 v3{0.0f};
    Vec4 v4{0.0f};
    Quat turn = identityRotation();
    Ref<GameObject> target;
    Ref<Button> button;
    Ref<Probe> peer;
    // A plain pointer that the probe does not own. Copies made from one template carry the same
    // address here.
    const Prefab* spawn = nullptr;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> targets;
    Profile profile;
    std::vector<Profile> profiles;
    ProbeMood mood = ProbeMood::Calm;
    EventHook<> onHit;
    EventHook<int> onScore;

    // The members from here down are not reflected, so scene data cannot set them. They record
    // what happened to the probe.
    std::vector<std::string> calls;
    int created = 0;
    bool targetSetWhenCreated = false;

    // Notes whether target already resolves at this moment, which is how a test can tell that
    // references were filled in before the callback and not after it.
    void onCreated() override {
        ++created;
        targetSetWhenCreated = target.get() != nullptr;
    }
    // The three operations append text in call order, so one vector comparison covers which of
    // them ran, with what argument and in what sequence.
    void ping() { calls.push_back("ping"); }
    void score(int n) { calls.push_back("score " + std::to_string(n)); }
    void say(const std::string& s) { calls.push_back("say " + s); }

    // These strings are the names used in scene JSON and in errors, so renaming one means changing
    // the scene texts and expected messages too. Operation names differ from the methods in case:
    // "Ping" calls ping. Their order here shows in an expected error, "(one of: Ping, Score,
    // Say)".
    static void reflect(TypeBuilder<Probe>& t) {
        t.field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("v2", &Probe::v2)
            .field("v3", &Probe::v3)
            .field("v4", &Probe::v4)
            .field("turn", &Probe::turn)
            .field("target", &Probe::target)
            .field("button", &Probe::button)
            .field("peer", &Probe::peer)
            .field("spawn", &Probe::spawn)
            .field("numbers", &Probe::numbers)
            .field("targets", &Probe::targets)
            .field("profile", &Probe::profile)
            .field("profiles", &Probe::profiles)
            .field("mood", &Probe::mood)
            .field("onHit", &Probe::onHit)
            .field("onScore", &Probe::onScore)
            .operation("Ping", &Probe::ping)
            .operation("Score", &Probe::score)
            .operation("Say", &Probe::say);
    }
};

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped.
// Both sides should have unit length: an unnormalised [0, 0, 0, 2] against the identity gives 2,
// not 1, and fails.
void expectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// A project with one scene "S" (scenes/S.json) loaded into a test engine that knows Probe.
struct LoadedScene {
    // The files must exist before the project opens, and Probe must be registered before the scene
    // loads, or its entries would be reported as an unknown component type. Errors inside the
    // scene do not make loadNow return false, so tests with bad data get past the last check and
    // read the log. A failed ASSERT ends load itself, not the test that called it.
    void load(const std::string& scene) {
        folder.write("project.json", R"({"name": "T", "scenes": ["S"], "tags": ["Enemy"],
                                         "layers": {"8": "SettingsManager"}})");
        folder.write("scenes/S.json", scene);
        std::vector<Problem> problems;
        project = Project::open(folder.path(), problems);
        ASSERT_TRUE(project);
        ASSERT_TRUE(problems.empty()) << problems.front().text;
        t.engine.types().add<Probe>("Probe");
        project->apply(t.engine);
        ASSERT_TRUE(t.engine.scenes().loadNow(0));
    }
    std::vector<std::string> errors() const { return t.log.texts(LogLevel::Error); }
    // Finds inactive objects as well: "World/Door" is found although World is switched off.
    GameObject* object(std::string_view path) { return t.engine.world().findByPath(path); }
    Probe* probe(std::string_view path) {
        GameObject* o = object(path);
        return o ? o->getComponent<Probe>() : nullptr;
    }

    // Members are destroyed in reverse order: the project first, then the engine it was applied
    // to, then the folder.
    test::TempFolder folder;
    test::TestEngine t;
    std::unique_ptr<Project> project;
};

// LoadedScene is a base of its own so that the table tests can create one per case, while the
// other tests use its helpers without a prefix.
class SceneFile : public ::testing::Test, public LoadedScene {};

// One scene sets every reflected field of Probe. References run both ways: Player comes first in
// the file and points at Door further down, so a reference cannot depend on its target being read
// already. World is inactive and Door's Button is disabled, which shows that these flags load and
// that references still reach such objects.
TEST_F(SceneFile, BuildsHierarchyTransformsFieldsAndReferences) {
    load(R"({
      "objects": [
        { "name": "Player", "id": 1, "tag": "Enemy", "layer": "UI",
          "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [ { "type": "Probe", "fields": {
              "flag": true, "count": 7, "speed": 2.5, "label": "hi",
              "v2": [1, 2], "v3": {"x": 1, "z": 3}, "v4": [1, 2, 3, 4], "turn": [0, 0, 0.7071068, 0.7071068],
              "target": {"ref": "World/Door"}, "peer": {"id": 2}, "button": {"ref": "World/Door"},
              "numbers": [1, 2, 3], "targets": [{"ref": "Player/Hand"}, null, {"id": 2}],
              "profile": {"distance": 4, "count": 2}, "profiles": [{"distance": 0.5}, {"count": 5}],
              "mood": "Angry", "spawn": null,
              "onHit": [ {"target": {"ref": "World/Door"}, "component": "Probe", "operation": "Say", "arg": "opened"},
                         {"target": {"id": 1}, "component": "Probe", "operation": "Ping"} ],
              "onScore": [ {"target": {"ref": "World/Door"}, "component": "Probe", "operation": "Score", "dynamic": true},
                           {"target": {"ref": "World/Door"}, "component": "Probe", "operation": "Score", "arg": 5} ]
          } } ],
          "children": [ { "name": "Hand", "position": [0, 1, 0] } ] },
        { "name": "World", "active": false, "children": [
            { "name": "Door", "id": 2, "layer": 8, "components": [
                { "type": "Button", "enabled": false,
                  "fields": { "onClick": [ {"target": {"ref": "Player"}, "component": "Probe", "operation": "Ping"} ] } },
                { "type": "Probe", "fields": { "peer": {"ref": "Player", "component": "Probe"} } } ] } ] }
      ] })");
    EXPECT_TRUE(errors().empty()) << errors().front();

    GameObject* player = object("Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->tag(), "Enemy");
    EXPECT_EQ(player->layer(), 5);
    expectNear(player->transform().localPosition(), {1, 2, 3});
    // Three numbers are taken as Euler angles and four as a quaternion.
    expectSameRotation(player->transform().localRotation(), eulerToRotation({0, 90, 0}));
    expectNear(player->transform().localScale(), {2, 2, 2});
    GameObject* hand = object("Player/Hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->parent(), player);
    expectNear(hand->transform().localPosition(), {0, 1, 0});
    // An omitted tag or layer takes the default and is not inherited: the parent has Enemy and 5.
    EXPECT_EQ(hand->tag(), "Untagged");
    EXPECT_EQ(hand->layer(), 0);

    GameObject* door = object("World/Door");
    ASSERT_TRUE(door);
    EXPECT_FALSE(object("World")->activeSelf());
    // Door's own flag stays true; it is inactive only through its parent.
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(door->activeInHierarchy());
    EXPECT_EQ(door->layer(), 8);
    ASSERT_EQ(door->components().size(), 2u);
    auto* button = door->getComponent<Button>();
    EXPECT_FALSE(button->enabled());

    Probe* p = probe("Player");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->v2, Vec2(1, 2));
    // The object form may leave parts out: y was not given and is 0.
    EXPECT_EQ(p->v3, Vec3(1, 0, 3));
    EXPECT_EQ(p->v4, Vec4(1, 2, 3, 4));
    // JSON order is x, y, z, w, while this constructor takes w first. The third and fourth
    // numbers, 0.7071068 each, become z and w, a quarter turn about z.
    expectSameRotation(p->turn, Quat(0.7071068f, 0, 0, 0.7071068f));
    // Forward references, by path and by id; a component reference takes the first component
    // the field accepts (the Button comes first on Door).
    EXPECT_EQ(p->target.get(), door);
    EXPECT_EQ(p->button.get(), button);
    // The scene gives only id 2. The field's type decides the component, passing over the Button
    // for the Probe behind it.
    EXPECT_EQ(p->peer.get(), door->getComponent<Probe>());
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), hand);
    // A null in the list keeps its slot, so the entries after it keep their index.
    EXPECT_FALSE(p->targets[1].assigned());
    EXPECT_EQ(p->targets[2].get(), door);
    EXPECT_FLOAT_EQ(p->profile.distance, 4.0f);
    EXPECT_EQ(p->profile.count, 2);
    ASSERT_EQ(p->profiles.size(), 2u);
    EXPECT_FLOAT_EQ(p->profiles[0].distance, 0.5f);
    EXPECT_EQ(p->profiles[1].count, 5);
    EXPECT_FLOAT_EQ(p->profiles[1].distance, 1.0f);
    EXPECT_EQ(p->mood, ProbeMood::Angry);
    EXPECT_EQ(p->spawn, nullptr);
    // A backward reference with the component named.
    EXPECT_EQ(door->getComponent<Probe>()->peer.get(), p);

    // Fields were all set before the first lifecycle callback.
    EXPECT_EQ(p->created, 1);
    EXPECT_TRUE(p->targetSetWhenCreated);

    // Hook entries: constant and dynamic arguments.
    Probe* doorProbe = door->getComponent<Probe>();
    p->onHit.invoke();
    // The dynamic entry passes on the 3 from invoke, while the constant one ignores it and passes
    // its own 5. Entries run in file order, and Door's probe gets the calls although its object is
    // inactive.
    p->onScore.invoke(3);
    EXPECT_EQ(doorProbe->calls, (std::vector<std::string>{"say opened", "score 3", "score 5"}));
    EXPECT_EQ(p->calls, (std::vector<std::string>{"ping"}));
    ASSERT_EQ(button->onClick.entries().size(), 1u);
    EXPECT_EQ(button->onClick.entries()[0].target.get(), player);
}

// Two roots are called Twin and both have a Child, so "Twin/Child" is ambiguous and must reach the
// one that comes first in the file. A negative id such as -4 is accepted without an error.
TEST_F(SceneFile, PathReferencesTakeTheFirstMatchAndRotationsTakeQuaternions) {
    load(R"({ "objects": [
        { "name": "A", "components": [ { "type": "Probe", "fields": { "target": {"ref": "Twin/Child"} } } ] },
        { "name": "Twin", "rotation": [0, 0, 0, 2], "children": [ { "name": "Child", "id": -4 } ] },
        { "name": "Twin", "children": [ { "name": "Child" } ] } ] })");
    EXPECT_TRUE(errors().empty()) << errors().front();
    const auto& roots = t.engine.world().activeScene()->roots;
    ASSERT_EQ(roots.size(), 3u);
    // Compared through the list of roots, since looking the child up by path would use the very
    // rule under test. Roots keep file order, so index 1 is the first Twin.
    EXPECT_EQ(probe("A")->target.get(), roots[1]->children()[0].get());
    // A quaternion is normalised.
    expectSameRotation(roots[1]->transform().localRotation(), identityRotation());
}

// References in a template are tried inside the copy first and then in the scene: "Lid" and id 30
// land in the copy, "World/Door" and id 1 in the scene. Paths start at the template's root
// whichever object holds the field, so "." on Lid means the Crate copy and "./Lid" means Lid
// itself. Crate also names itself in spawn, which just stores a pointer to the same Prefab.
TEST_F(SceneFile, TemplatesInstantiateAsIndependentCopies) {
    load(R"({
      "objects": [
        { "name": "Spawner", "id": 1, "components": [ { "type": "Probe", "fields": { "spawn": {"template": "Crate"} } } ] },
        { "name": "World", "children": [ { "name": "Door", "components": [ { "type": "Button" } ] } ] } ],
      "templates": [
        { "name": "Crate", "scale": [2, 2, 2], "components": [ { "type": "Probe", "fields": {
              "count": 11, "target": {"ref": "Lid"}, "peer": {"ref": ".", "component": "Probe"},
              "button": {"ref": "World/Door"}, "spawn": {"template": "Crate"} } } ],
          "children": [ { "name": "Lid", "id": 30, "components": [ { "type": "Probe", "fields": {
              "target": {"ref": "."}, "targets": [ {"id": 30}, {"id": 1}, {"ref": "./Lid"} ] } } ] } ] }
      ] })");
    EXPECT_TRUE(errors().empty()) << errors().front();
    Probe* spawner = probe("Spawner");
    ASSERT_TRUE(spawner && spawner->spawn);
    EXPECT_EQ(spawner->spawn->name(), "Crate");
    EXPECT_EQ(t.engine.world().activeScene()->roots.size(), 2u) << "templates are not part of the scene";

    World& world = t.engine.world();
    // Position and rotation come from the call, while the scale of 2 comes from the template.
    GameObject* a = world.instantiate(*spawner->spawn, {1, 0, 0}, identityRotation());
    GameObject* b = world.instantiate(*spawner->spawn, {5, 0, 0}, identityRotation());
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->name(), "Crate");
    expectNear(a->transform().position(), {1, 0, 0});
    expectNear(b->transform().position(), {5, 0, 0});
    expectNear(a->transform().localScale(), {2, 2, 2});

    for (GameObject* copy : {a, b}) {
        Probe* root = copy->getComponent<Probe>();
        ASSERT_TRUE(root);
        GameObject* lid =
            copy->transform().find("Lid") ? &copy->transform().find("Lid")->gameObject() : nullptr;
        ASSERT_TRUE(lid);
        EXPECT_EQ(root->count, 11);
        EXPECT_EQ(root->target.get(), lid) << "a reference inside a template reaches its own copy";
        EXPECT_EQ(root->peer.get(), root);
        EXPECT_EQ(root->button.get(), object("World/Door")->getComponent<Button>()) << "then the scene";
        EXPECT_EQ(root->spawn, spawner->spawn);
        EXPECT_EQ(root->created, 1) << "instantiate brings the copy up";
        Probe* lidProbe = lid->getComponent<Probe>();
        EXPECT_EQ(lidProbe->target.get(), copy);
        ASSERT_EQ(lidProbe->targets.size(), 3u);
        EXPECT_EQ(lidProbe->targets[0].get(), lid);
        EXPECT_EQ(lidProbe->targets[1].get(), object("Spawner"));
        EXPECT_EQ(lidProbe->targets[2].get(), lid);
    }
    // Independent copies: changing one leaves the other.
    a->getComponent<Probe>()->count = 1;
    EXPECT_EQ(b->getComponent<Probe>()->count, 11);
}

// References in a template are resolved when it is instantiated, so loading alone logs nothing.
// Both copies meet the same dangling reference, yet its text is logged once. The copies are
// created all the same, and the error still gives the place in the scene file.
TEST_F(SceneFile, TemplateProblemsAreLoggedOncePerText) {
    load(
        R"({ "objects": [ { "name": "S", "components": [ { "type": "Probe", "fields": { "spawn": {"template": "T"} } } ] } ],
              "templates": [ { "name": "T", "components": [ { "type": "Probe", "fields": { "target": {"ref": "Gone"} } } ] } ] })");
    EXPECT_TRUE(errors().empty());
    const Prefab& prefab = *probe("S")->spawn;
    ASSERT_TRUE(t.engine.world().instantiate(prefab, {}, identityRotation()));
    ASSERT_TRUE(t.engine.world().instantiate(prefab, {}, identityRotation()));
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "scenes/S.json:2:102: template T: Probe.target: dangling reference 'Gone'"}));
}

// The second load reads the file from disk again without reopening the project, and the objects of
// the old scene are gone afterwards.
TEST_F(SceneFile, EditsShowOnTheNextLoad) {
    load(R"({ "objects": [ { "name": "Before" } ] })");
    EXPECT_TRUE(object("Before"));
    folder.write("scenes/S.json", R"({ "objects": [ { "name": "After" } ] })");
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_FALSE(object("Before"));
    EXPECT_TRUE(object("After"));
}

// Each bad entry gives exactly one error naming the file, the object and the field, and the
// rest of the scene loads: the object "Good" (a Probe with count 9) is always there.
TEST_F(SceneFile, BadDataGivesOneErrorAndTheRestLoads) {
    // Columns count from the start of the text given to load: {"objects": [ takes 13 characters,
    // so the first object begins at column 14. An error about a value points at the value, one
    // about an unknown member at its key, and one about a missing member at the object that lacks
    // it. In the first two cases the type "Nope" starts at column 52 and the key "nope" at column
    // 72.
    struct Case {
        // Must not end in a comma, because the loop adds one before "Good".
        const char* objects; // JSON list members before "Good"
        const char* error;
        // Looks at what survived around the bad entry; nullptr where the error text is enough.
        std::function<void(LoadedScene&)> check;
    };
    // Suggestions appear for near misses: "postion" draws 'position', while "nope" gets none. An
    // object without a usable name is left out together with its children, so "Lost" goes with its
    // nameless parent.
    const std::vector<Case> cases = {
        {R"({"name": "A", "components": [{"type": "Nope"}, {"type": "Probe", "fields": {"count": 1}}]})",
         "scenes/S.json:1:52: A: components[0]: unknown component type 'Nope'",
         [](LoadedScene& f) { EXPECT_EQ(f.probe("A")->count, 1); }},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"nope": 1, "count": 5}}]})",
         "scenes/S.json:1:72: A: Probe.nope: unknown field 'nope'",
         [](LoadedScene& f) { EXPECT_EQ(f.probe("A")->count, 5); }},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"count": "five", "speed": 2}}]})",
         "scenes/S.json:1:81: A: Probe.count: expected int, got string",
         [](LoadedScene& f) {
             // The wrong type leaves the initialiser, 3, in place, and the next field of the same
             // component is still set.
             EXPECT_EQ(f.probe("A")->count, 3);
             EXPECT_FLOAT_EQ(f.probe("A")->speed, 2.0f);
         }},
        {R"({"name": "Canvas", "children": [{"name": "Panel", "components": [{"type": "Probe", "fields": {"target": {"ref": "Canvas/Nope"}}}]}]})",
         "scenes/S.json:1:118: Canvas/Panel: Probe.target: dangling reference 'Canvas/Nope'",
         [](LoadedScene& f) { EXPECT_FALSE(f.probe("Canvas/Panel")->target.assigned()); }},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"peer": {"id": 99}}}]})",
         "scenes/S.json:1:80: A: Probe.peer: dangling reference id 99", nullptr},
        {R"({"name": "A", "id": 7}, {"name": "B", "id": 7}, {"name": "C", "components": [{"type": "Probe", "fields": {"target": {"id": 7}}}]})",
         "scenes/S.json:1:58: B: id: duplicate id 7 (already on 'A'); this object goes without it",
         [](LoadedScene& f) { EXPECT_EQ(f.probe("C")->target.get(), f.object("A")); }},
        {R"({"name": "A", "tag": "Boss"})",
         "scenes/S.json:1:35: A: tag: tag 'Boss' is not defined by the project (one of: Untagged, "
         "MainCamera, "
         "Player, Enemy); the object keeps 'Untagged'",
         [](LoadedScene& f) { EXPECT_EQ(f.object("A")->tag(), "Untagged"); }},
        {R"({"name": "A", "layer": "Nope", "active": false})",
         "scenes/S.json:1:37: A: layer: unknown layer 'Nope' (one of: Default, TransparentFX, Ignore "
         "Raycast, "
         "Water, UI, SettingsManager); the object stays on layer 0 (Default)",
         [](LoadedScene& f) {
             EXPECT_EQ(f.object("A")->layer(), 0);
             EXPECT_FALSE(f.object("A")->activeSelf());
         }},
        {R"({"name": "A", "layer": 40})",
         "scenes/S.json:1:37: A: layer: layer 40 is out of range 0..31; the object stays on layer 0",
         nullptr},
        {R"({"name": "A", "layer": 2.5})",
         "scenes/S.json:1:37: A: layer: expected a layer name or a number 0..31, got 2.5", nullptr},
        {R"({"name": "A", "active": "yes"})",
         "scenes/S.json:1:38: A: active: expected true or false, got \"yes\"",
         [](LoadedScene& f) { EXPECT_TRUE(f.object("A")->activeSelf()); }},
        {R"({"name": "A", "children": {"name": "B"}, "components": [{"type": "Probe"}]})",
         "scenes/S.json:1:40: A: children: expected a list, got object",
         [](LoadedScene& f) { EXPECT_TRUE(f.probe("A")); }},
        {R"({"name": "A", "components": {"type": "Probe"}})",
         "scenes/S.json:1:42: A: components: expected a list, got object",
         [](LoadedScene& f) { EXPECT_TRUE(f.object("A")); }},
        {R"({"components": [], "children": [{"name": "Lost"}]})",
         "scenes/S.json:1:14: objects[0]: name: missing; the object is left out",
         [](LoadedScene& f) { EXPECT_FALSE(f.object("Lost")); }},
        {R"({"name": "A", "children": [{"name": ""}, {"name": "B"}]})",
         "scenes/S.json:1:50: A/children[0]: name: expected a non-empty string, got \"\"; the object is left "
         "out",
         [](LoadedScene& f) { EXPECT_TRUE(f.object("A/B")); }},
        {R"(7)", "scenes/S.json:1:14: objects[0]: expected an object, got 7; it is left out", nullptr},
        {R"({"name": "A", "postion": [1, 2, 3]})",
         "scenes/S.json:1:28: A: postion: unknown member; did you mean 'position'?", nullptr},
        {R"({"name": "A", "position": [1, 2], "scale": [3, 3, 3]})",
         "scenes/S.json:1:40: A: position: expected vector3 (a list of 3 numbers), got [1, 2]",
         [](LoadedScene& f) {
             expectNear(f.object("A")->transform().localScale(), {3, 3, 3});
         }},
        {R"({"name": "A", "rotation": [0, 0, 0, 0]})",
         "scenes/S.json:1:40: A: rotation: a rotation quaternion cannot be zero", nullptr},
        // Past the float range a part would become infinite: refused as in a float field, and the
        // largest float still counts.
        {R"({"name": "A", "position": [1e39, 0, 0], "scale": [3.4028234663852886e38, 1, 1]})",
         "scenes/S.json:1:41: A: position: float out of range: 1e+39",
         [](LoadedScene& f) {
             // 1e39 is above the largest float, about 3.4e38, so the position is refused and stays
             // at zero.
             EXPECT_EQ(f.object("A")->transform().localPosition(), Vec3(0.0f));
             // 3.4028234663852886e38 is the largest float written out as a double, so the limit
             // itself is accepted and must arrive exactly.
             EXPECT_EQ(f.object("A")->transform().localScale().x, std::numeric_limits<float>::max());
         }},
        {R"({"name": "A", "rotation": [0, -1e39, 0]})",
         "scenes/S.json:1:44: A: rotation: float out of range: -1e+39",
         [](LoadedScene& f) {
             expectSameRotation(f.object("A")->transform().localRotation(), identityRotation());
         }},
        {R"({"name": "A", "rotation": [1e39, 0, 0, 1]})",
         "scenes/S.json:1:41: A: rotation: float out of range: 1e+39", nullptr},
        {R"({"name": "A", "scale": {"y": 5e38}})", "scenes/S.json:1:43: A: scale: float out of range: 5e+38",
         nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"v3": [0, 0, 1e39]}}]})",
         "scenes/S.json:1:85: A: Probe.v3: float out of range: 1e+39", nullptr},
        {R"({"name": "A", "id": "seven"})", "scenes/S.json:1:34: A: id: expected an integer, got \"seven\"",
         nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "enabled": 0}]})",
         "scenes/S.json:1:72: A: Probe.enabled: expected true or false, got 0",
         [](LoadedScene& f) { EXPECT_TRUE(f.probe("A")->enabled()); }},
        {R"({"name": "A", "components": [{"type": "Probe", "feilds": {}}]})",
         "scenes/S.json:1:61: A: Probe.feilds: unknown member of a component entry; did you mean 'fields'? "
         "(one "
         "of: type, enabled, fields)",
         nullptr},
        {R"({"name": "A", "components": [{"fields": {}}]})",
         "scenes/S.json:1:43: A: components[0]: type: missing; the component is left out", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": [1]}]})",
         "scenes/S.json:1:71: A: Probe.fields: expected an object, got array", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, "x", 3]}}]})",
         "scenes/S.json:1:87: A: Probe.numbers[1]: expected int, got string",
         [](LoadedScene& f) {
             // A refused list element keeps its slot with the value 0, so 3 stays at index 2. A
             // refused hook entry is dropped instead, which is why the onHit case below ends with
             // one entry of two.
             EXPECT_EQ(f.probe("A")->numbers, (std::vector<int>{1, 0, 3}));
         }},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"profile": {"distanc": 2, "count": 4}}}]})",
         "scenes/S.json:1:84: A: Probe.profile: unknown field 'distanc' of Profile; did you mean 'distance'? "
         "(one "
         "of: distance, count)",
         [](LoadedScene& f) { EXPECT_EQ(f.probe("A")->profile.count, 4); }},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"profiles": [{}, {"distance": "far"}]}}]})",
         "scenes/S.json:1:102: A: Probe.profiles[1].distance: expected float, got string", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"mood": "Sad"}}]})",
         "scenes/S.json:1:80: A: Probe.mood: unknown Mood 'Sad' (one of: Calm, Angry)", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"button": {"ref": "A"}}}]})",
         "scenes/S.json:1:82: A: Probe.button: no component on 'A' fits this field", nullptr},
        {R"({"name": "A", "components": [{"type": "EventLog"}, {"type": "Button"}, {"type": "Probe", "fields": {"button": {"ref": "A", "component": "EventLog"}}}]})",
         "scenes/S.json:1:124: A: Probe.button: the EventLog on 'A' does not fit this field", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"button": {"ref": "A", "component": "Button"}}}]})",
         "scenes/S.json:1:82: A: Probe.button: no Button component on 'A'", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"peer": {"ref": "A", "component": "Probee"}}}]})",
         "scenes/S.json:1:106: A: Probe.peer: unknown component type 'Probee'; did you mean 'Probe'?",
         nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"target": "A"}}]})",
         "scenes/S.json:1:82: A: Probe.target: expected a reference ({\"ref\": \"Root/Child\"} or {\"id\": "
         "N}) or "
         "null, got \"A\"",
         nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "A", "id": 1}}}]})",
         "scenes/S.json:1:82: A: Probe.target: a reference takes \"ref\" or \"id\", not both", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "A", "component": "Probe"}}}]})",
         "scenes/S.json:1:95: A: Probe.target: unknown member 'component' in a reference", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"spawn": {"template": "Nope"}}}]})",
         "scenes/S.json:1:81: A: Probe.spawn: unknown template 'Nope'", nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"spawn": "Crate"}}]})",
         "scenes/S.json:1:81: A: Probe.spawn: expected a template reference ({\"template\": \"Name\"}) or "
         "null, "
         "got \"Crate\"",
         nullptr},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"onHit": [
             {"target": {"ref": "A"}, "component": "Probe", "operation": "Nope"},
             {"target": {"ref": "A"}, "component": "Probe", "operation": "Ping"}]}}]})",
         "scenes/S.json:2:14: A: Probe.onHit[0]: Probe has no operation 'Nope' (one of: Ping, Score, Say)",
         [](LoadedScene& f) { EXPECT_EQ(f.probe("A")->onHit.entries().size(), 1u); }},
        {R"({"name": "A", "components": [{"type": "Probe", "fields": {"onScore": [
             {"target": {"ref": "Gone"}, "component": "Probe", "operation": "Score", "arg": 1}]}}]})",
         "scenes/S.json:2:25: A: Probe.onScore[0]: dangling reference 'Gone'", nullptr},
    };
    for (const Case& c : cases) {
        // Adds the JSON to failure messages, since the cases share the assertions below.
        SCOPED_TRACE(c.objects);
        // A new folder, engine and log for each case, so errors() holds nothing from the case
        // before.
        LoadedScene f;
        // "Good" comes last, so it exists only if loading went on past the bad entry.
        f.load(std::string(R"({"objects": [)") + c.objects +
               R"(, {"name": "Good", "components": [{"type": "Probe", "fields": {"count": 9}}]}]})");
        EXPECT_EQ(f.errors(), std::vector<std::string>{c.error});
        ASSERT_TRUE(f.probe("Good"));
        EXPECT_EQ(f.probe("Good")->count, 9);
        if (c.check)
            c.check(f);
    }
}

TEST_F(SceneFile, LayoutProblemsAndUnreadableFiles) {
    // Here the text is the whole scene file, not a fragment, and a case may expect several errors,
    // in this order.
    struct Case {
        const char* text;
        std::vector<std::string> errors;
        bool loaded; // the Good object is there
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "Good"}], "extra": 1})",
         {"scenes/S.json:1:33: extra: unknown member"},
         true},
        {R"({"objects": {"name": "Good"}})",
         {"scenes/S.json:1:13: objects: expected a list, got object"},
         false},
        {R"({"objects": [{"name": "Good"}], "templates": [{"name": "T"}, {"name": "T"}, {"scale": 1}]})",
         {"scenes/S.json:1:71: templates[1]: name: template 'T' is defined twice; the first one counts",
          "scenes/S.json:1:77: templates[2]: name: missing; the template is left out"},
         true},
        {R"([{"name": "Good"}])",
         {"scenes/S.json:1:1: expected an object with \"objects\" and \"templates\", got array",
          "Scene 'S' could not be read; it starts empty."},
         false},
        {"{\"objects\": [\n  {\"name\": \"Good\",}\n]}",
         {"scenes/S.json:2:19: syntax error while parsing object key - unexpected '}'; expected string "
          "literal",
          "Scene 'S' could not be read; it starts empty."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoadedScene f;
        // load asserts that loadNow succeeds, so even an unreadable file must give an empty scene
        // and not a failed load.
        f.load(c.text);
        EXPECT_EQ(f.errors(), c.errors);
        EXPECT_EQ(f.object("Good") != nullptr, c.loaded);
    }
}

} // namespace
} // namespace lantern
