/*
 * Checks what a material stores and how renderers share or copy it. Properties are kept by name
 * whether or not the shader declares them. A renderer's material() swaps the material in its first
 * slot for a copy of its own, while sharedMaterial() returns what the slot holds, so the order of
 * those calls decides which one a test sees.
 */
#include "engine/render/Material.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestEngine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace lantern;

namespace {

// Makes a new material on each call, so two results are equal in content but never the same
// object.
MaterialPtr water() {
    auto m = std::make_shared<Material>("Water", "FX/Mirror",
                                        std::vector<std::string>{"_MainTex", "_ReflectionTex"});
    m->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    return m;
}

TEST(Material, PropertiesAreStoredByNameAndOnlyDeclaredOnesAreReportedAsPresent) {
    MaterialPtr m = water();
    EXPECT_TRUE(m->hasProperty("_ReflectionTex"));
    EXPECT_FALSE(m->hasProperty("_ProjMatrix"));
    EXPECT_TRUE(m->texture("_ReflectionTex").empty());
    EXPECT_FALSE(m->matrix("_ProjMatrix"));

    auto rt = std::make_shared<RenderTexture>(64, 64, 16);
    rt->name = "__SurfaceReflection5";
    // The first member, left empty here, is the other kind of texture; the name then comes from
    // the render texture.
    m->setTexture("_ReflectionTex", MaterialTexture{{}, rt});
    const Mat4 projection = glm::translate(Mat4(1.0f), Vec3(0.5f));
    m->setMatrix("_ProjMatrix", projection); // not declared: stored all the same
    EXPECT_EQ(m->texture("_ReflectionTex").renderTexture, rt);
    EXPECT_EQ(m->texture("_ReflectionTex").name(), "__SurfaceReflection5");
    ASSERT_TRUE(m->matrix("_ProjMatrix"));
    EXPECT_EQ(*m->matrix("_ProjMatrix"), projection);
    // _MainTex is declared but unset, so it is left out, while the undeclared matrix is listed
    // because it was set.
    EXPECT_EQ(m->describe(),
              "Water shader=FX/Mirror color=(0.2, 0.4, 0.6, 1.0) _ReflectionTex=__SurfaceReflection5 "
              "_ProjMatrix=set");

    m->setTexture("_ReflectionTex", MaterialTexture{});
    EXPECT_TRUE(m->texture("_ReflectionTex").empty());
}

TEST(Material, ARenderersOwnMaterialIsACopyMadeOnceTheSharedOneStaysAsItWas) {
    test::TestEngine t;
    MaterialPtr shared = water();
    auto* a = t.world().createObject("A")->addComponent<Renderer>();
    auto* b = t.world().createObject("B")->addComponent<Renderer>();
    a->sharedMaterials = {shared};
    b->sharedMaterials = {shared};

    MaterialPtr own = a->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Water (Instance)");
    EXPECT_EQ(own->color, shared->color);
    EXPECT_TRUE(own->hasProperty("_ReflectionTex"));
    EXPECT_EQ(a->material(), own); // made once
    EXPECT_EQ(a->sharedMaterial(), own);
    // Writes to the copy; the shared colour must still be the one water() gave it.
    own->color = colors::black;
    EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // A material code puts in slot 0 later gets its own copy too.
    MaterialPtr other = water();
    // The slot now holds a material that is not this renderer's copy, so material() has to copy
    // again.
    a->sharedMaterials[0] = other;
    EXPECT_NE(a->material(), other);
    EXPECT_EQ(a->sharedMaterials[0]->name(), "Water (Instance)");

    auto* none = t.world().createObject("C")->addComponent<Renderer>();
    EXPECT_EQ(none->material(), nullptr);
    EXPECT_EQ(none->sharedMaterial(), nullptr);
}

} // namespace
