#include "engine/files/Project.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <fmt/format.h>

namespace lantern {
namespace {

using test::TempFolder;

class Spawner : public Component {
public:
    const Prefab* spawn = nullptr;
    Ref<GameObject> target;
    static void reflect(TypeBuilder<Spawner>& t) {
        t.field("spawn", &Spawner::spawn).field("target", &Spawner::target);
    }
};

// A scene of `fillers` plain objects beside a spawner whose template points out into the scene,
// by path and by id.
std::string sceneText(int fillers, const std::string& door = "Door") {
    std::string objects = fmt::format(
        R"({{"name": "Keeper", "id": 5, "components": [{{"type": "Spawner", "fields": {{"spawn": {{"template": "Crate"}}}}}}]}},
           {{"name": "World", "children": [{{"name": "{}"}}]}})",
        door);
    for (int i = 0; i < fillers; ++i)
        objects +=
            fmt::format(R"(, {{"name": "Filler {}", "position": [{}, 0, 0], "rotation": [0, 90, 0]}})", i, i);
    return fmt::format(
        R"({{"objects": [{}], "templates": [{{"name": "Crate",
             "components": [{{"type": "Spawner", "fields": {{"target": {{"ref": "World/{}"}}}}}}],
             "children": [{{"name": "Lid", "components": [{{"type": "Spawner", "fields": {{"target": {{"id": 5}}}}}}]}}]}}]}})",
        objects, door);
}

struct Reloads {
    TempFolder folder;
    test::TestEngine t;
    std::unique_ptr<Project> project;

    // Build index 0 is S, 1 an empty scene, 2 `other`.
    explicit Reloads(const std::string& scene, const std::string& other = R"({"objects": []})") {
        folder.write("project.json", R"({"name": "X", "scenes": ["S", "Empty", "Other"]})");
        folder.write("scenes/S.json", scene);
        folder.write("scenes/Empty.json", R"({"objects": []})");
        folder.write("scenes/Other.json", other);
        t.engine.types().add<Spawner>("Spawner");
        project = test::openCleanly(folder.path());
        if (project)
            project->apply(t.engine);
    }
    Spawner* spawner(std::string_view path) {
        GameObject* object = t.engine.world().findByPath(path);
        return object ? object->getComponent<Spawner>() : nullptr;
    }
};

// An unchanged file keeps its document (its templates stay the same) while the scene's objects
// come from the text again; the templates' references reach the objects of the latest load.
TEST(SceneReload, AnUnchangedFileKeepsItsTemplatesAndTheirReferencesReachTheLatestLoad) {
    Reloads r(sceneText(3));
    ASSERT_TRUE(r.project);
    ASSERT_TRUE(r.t.engine.scenes().loadNow(0));
    const Prefab* crate = r.spawner("Keeper")->spawn;
    ASSERT_TRUE(crate);
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(r.t.engine.scenes().loadNow(0));
        r.t.run(1);
        ASSERT_TRUE(r.spawner("Keeper"));
        EXPECT_EQ(r.spawner("Keeper")->spawn, crate);
        EXPECT_TRUE(r.t.engine.world().findByPath("Filler 2"));
        GameObject* copy = r.t.engine.world().instantiate(*crate, {}, identityRotation());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->getComponent<Spawner>()->target.get(), r.t.engine.world().findByPath("World/Door"));
        EXPECT_EQ(copy->transform().find("Lid")->gameObject().getComponent<Spawner>()->target.get(),
                  r.t.engine.world().findByPath("Keeper"));
    }
    EXPECT_EQ(r.t.log.count(LogLevel::Error), 0u);

    r.folder.write("scenes/S.json", sceneText(3, "Gate"));
    ASSERT_TRUE(r.t.engine.scenes().loadNow(0));
    const Prefab* edited = r.spawner("Keeper")->spawn;
    ASSERT_TRUE(edited);
    EXPECT_NE(edited, crate) << "an edited file is a new document";
    GameObject* copy = r.t.engine.world().instantiate(*edited, {}, identityRotation());
    EXPECT_EQ(copy->getComponent<Spawner>()->target.get(), r.t.engine.world().findByPath("World/Gate"));
}

// Heap bytes in use by glibc's allocator, mapped chunks included.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
constexpr bool kOwnAllocator = __has_feature(address_sanitizer);
#else
constexpr bool kOwnAllocator = false;
#endif

// Between loads the project keeps what later loads need, not the scene's parsed tree and text
// (which took about 900 bytes per object of this scene).
TEST(SceneReload, BetweenLoadsTheProjectKeepsNoParsedObjects) {
    if (kOwnAllocator)
        GTEST_SKIP() << "AddressSanitizer's allocator is not glibc's";
    constexpr int kObjects = 20'000;
    Reloads r(sceneText(kObjects), sceneText(kObjects, "Gate"));
    ASSERT_TRUE(r.project);
    // Another scene of the same size first, so the engine's own tables have grown to it.
    ASSERT_TRUE(r.t.engine.scenes().loadNow(2));
    ASSERT_TRUE(r.t.engine.scenes().loadNow(1));
    r.t.run(1);
    const std::size_t before = heapInUse();
    ASSERT_TRUE(r.t.engine.scenes().loadNow(0));
    ASSERT_TRUE(r.t.engine.scenes().loadNow(1));
    r.t.run(1);
    const std::size_t after = heapInUse();
    const double kept = (static_cast<double>(after) - static_cast<double>(before)) / kObjects;
    EXPECT_LT(kept, 16.0) << "bytes kept per object of a scene that is no longer loaded";
}

} // namespace
} // namespace lantern
