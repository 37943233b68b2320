// The tween kit's "_Color" on real engine objects: a script's tween of a tile's colour (a game
// object, its renderer, another of its components or a material it holds) moves the engine
// material's colour from where it stood to the end value, eased, on the frames' clock.
#include "Kits/TweenKit/TransformTweenProperties.h"
#include "Kits/TweenKit/TweenConfig.h"
#include "Kits/TweenKit/TweenManager.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <string>
#include <vector>

namespace MaterialColourTweenTests
{
namespace
{
const KestoEngine::Color kStart(0.2f, 0.4f, 0.6f, 1.0f);
const KestoEngine::Color kEnd(1.0f, 0.0f, 0.5f, 0.5f);
const KestoEngine::Color kShared(0.9f, 0.9f, 0.9f, 1.0f);

std::vector<std::string> s_Warnings;

class MaterialColourTween : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        Kits::RegisterTweenKit();
        s_Warnings.clear();
        manager.SetWarningFunction([](const std::string& message) { s_Warnings.push_back(message); });
    }

    // A tile: a game object with a line renderer whose shared material is light grey.
    KestoEngine::Renderer* NewTile(const char* name)
    {
        KestoEngine::GameObject* tile = NewGameObject(name);
        tile->AddComponent(Text("LineRenderer"));
        KestoEngine::Renderer* renderer = tile->get_renderer();
        ::Material* material = m_Objects.Make<::Material>();
        material->SetName("Tile");
        shared = static_cast<KestoEngine::Material*>(GetOrCreateScriptingWrapper(material));
        shared->set_color(kShared);
        renderer->set_material(shared);
        return renderer;
    }

    Kits::TweenManager::Id StartColourTween(lintra::Object* target)
    {
        const Kits::TweenStepSpec step =
            Kits::TweenConfig::New()->materialColor(kEnd)->setEaseType(Kits::EaseType::QuadInOut)->MakeStep(target, 1.0f);
        return manager.Start(std::span<const Kits::TweenStepSpec>(&step, 1));
    }

    // The injected clock: `seconds` in frames of 1/64 s (exact in binary).
    void Run(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 64.0f); ++frame)
            manager.Step(1.0f / 64.0f);
    }

    Kits::TweenManager manager;
    KestoEngine::Material* shared = nullptr;
    MadeObjects m_Objects;
};

// The colour as the engine's material holds it, not as the script wrapper answers.
ColorRGBAf EngineColour(KestoEngine::Material* material)
{
    return ScriptingObjectToMaterial(material)->GetColor(FastPropertyName::FromString("_Color"));
}

void ExpectColour(const ColorRGBAf& actual, const KestoEngine::Color& from, const KestoEngine::Color& to, float eased,
                  const std::string& what)
{
    EXPECT_NEAR(actual.r, from.r + (to.r - from.r) * eased, 1e-5f) << what;
    EXPECT_NEAR(actual.g, from.g + (to.g - from.g) * eased, 1e-5f) << what;
    EXPECT_NEAR(actual.b, from.b + (to.b - from.b) * eased, 1e-5f) << what;
    EXPECT_NEAR(actual.a, from.a + (to.a - from.a) * eased, 1e-5f) << what;
}
} // namespace

TEST_F(MaterialColourTween, TheRenderersMaterialColourRunsFromItsStartThroughTheEasedMiddleToTheEnd)
{
    enum class Target
    {
        GameObject,
        Renderer,
        Transform,
        Material,
    };
    const struct
    {
        Target target;
        const char* name;
    } cases[] = {{Target::GameObject, "a game object"},
                 {Target::Renderer, "its renderer"},
                 {Target::Transform, "another of its components"},
                 {Target::Material, "a material the script holds"}};
    for (const auto& row : cases)
    {
        KestoEngine::Renderer* renderer = NewTile(row.name);
        // A script's own material, or the renderer's own copy (renderer.material) the others drive.
        KestoEngine::Material* driven = row.target == Target::Material ? shared : renderer->get_material();
        ASSERT_NE(driven, nullptr) << row.name;
        driven->set_color(kStart);
        lintra::Object* target = driven;
        if (row.target == Target::GameObject)
            target = renderer->get_gameObject();
        else if (row.target == Target::Renderer)
            target = renderer;
        else if (row.target == Target::Transform)
            target = renderer->get_transform();
        const Kits::TweenManager::Id id = StartColourTween(target);

        const std::string at = std::string(row.name) + " at ";
        ExpectColour(EngineColour(driven), kStart, kEnd, 0.0f, at + "the start");
        Run(0.25f);
        ExpectColour(EngineColour(driven), kStart, kEnd, 0.125f, at + "0.25 s (quadratic ease in)");
        Run(0.25f);
        ExpectColour(EngineColour(driven), kStart, kEnd, 0.5f, at + "the middle");
        EXPECT_EQ(manager.GetState(id), Kits::TweenState::Running) << row.name;
        Run(0.5f);
        ExpectColour(EngineColour(driven), kStart, kEnd, 1.0f, at + "the end");
        EXPECT_EQ(manager.GetState(id), Kits::TweenState::Removed) << row.name;
        Run(0.5f);
        ExpectColour(EngineColour(driven), kStart, kEnd, 1.0f, at + "after the end");
        if (row.target != Target::Material)
            ExpectColour(EngineColour(shared), kShared, kShared, 0.0f, std::string(row.name) + ": the shared material");
    }
    EXPECT_TRUE(s_Warnings.empty());
}

TEST_F(MaterialColourTween, ATileDestroyedMidwayEndsItsTweenQuietlyAndAnObjectWithoutARendererWarnsOnce)
{
    KestoEngine::Renderer* renderer = NewTile("Tile");
    KestoEngine::GameObject* tile = renderer->get_gameObject();
    renderer->get_material()->set_color(kStart);
    const Kits::TweenManager::Id flashed = StartColourTween(tile);
    Run(0.5f);
    KestoEngine::Object::DestroyImmediate(tile, false);
    Run(0.25f);
    EXPECT_EQ(manager.GetState(flashed), Kits::TweenState::Removed);
    EXPECT_EQ(manager.GetCompletedCount(), 0);
    EXPECT_TRUE(s_Warnings.empty());

    KestoEngine::GameObject* bare = NewGameObject("Bare");
    const Kits::TweenManager::Id none = StartColourTween(bare);
    Run(1.0f);
    EXPECT_EQ(manager.GetState(none), Kits::TweenState::Removed);
    ASSERT_EQ(s_Warnings.size(), 1u);
    EXPECT_NE(s_Warnings[0].find("_Color"), std::string::npos) << s_Warnings[0];
}
} // namespace MaterialColourTweenTests
