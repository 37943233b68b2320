// The registry's order and its deferral, traced through the walk the player's render step runs.
#include "Tests/Camera/CameraFixture.h"

#include "Runtime/Camera/CameraPlayerHooks.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <algorithm>

using NameList = std::vector<std::string>;

TEST_F(CameraTest, CamerasRenderInAscendingDepthWithEqualDepthsInJoiningOrder)
{
    MakeCamera("3 first", 3.0f);
    MakeCamera("1", 1.0f);
    MakeCamera("3 second", 3.0f);
    MakeCamera("2", 2.0f);
    EXPECT_EQ(RenderFrame(), (NameList{"1", "2", "3 first", "3 second"}));
    // Every frame alike; the current camera stays the last one rendered.
    EXPECT_EQ(RenderFrame(), (NameList{"1", "2", "3 first", "3 second"}));
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera()->GetName(), "3 second");
}

TEST_F(CameraTest, SettingDepthReinsertsAfterEveryCameraOfEqualDepth)
{
    Camera* moved = MakeCamera("moved", 1.0f);
    MakeCamera("a", 2.0f);
    MakeCamera("b", 2.0f);
    MakeCamera("c", 5.0f);
    moved->SetDepth(2.0f);
    EXPECT_EQ(RenderFrame(), (NameList{"a", "b", "moved", "c"}));
    // A camera that is not enabled only stores its depth.
    Camera* disabled = MakeCamera("disabled", 9.0f);
    disabled->SetEnabled(false);
    disabled->SetDepth(0.0f);
    EXPECT_EQ(RenderFrame(), (NameList{"a", "b", "moved", "c"}));
}

TEST_F(CameraTest, ATargetTextureMovesTheCameraToTheTextureListRenderedFirst)
{
    MakeCamera("screen low", -10.0f);
    Camera* target = MakeCamera("target", 50.0f);
    MakeCamera("screen high", 10.0f);
    Object* texture = MakeRenderTexture();
    target->SetTargetTexture(texture->GetInstanceID());
    EXPECT_EQ(Names(GetCameraRegistry().GetTextureCameras()), (NameList{"target"}));
    EXPECT_EQ(Names(GetCameraRegistry().GetScreenCameras()), (NameList{"screen low", "screen high"}));
    EXPECT_EQ(RenderFrame(), (NameList{"target", "screen low", "screen high"}));
    // Scripts list screen cameras first.
    EXPECT_EQ(Names(GetCameraRegistry().ListCameras()), (NameList{"screen low", "screen high", "target"}));
    // Back to the screen: back in depth order among the screen cameras.
    target->SetTargetTexture(0);
    EXPECT_TRUE(GetCameraRegistry().GetTextureCameras().empty());
    EXPECT_EQ(RenderFrame(), (NameList{"screen low", "screen high", "target"}));
}

TEST_F(CameraTest, ChangesFromCallbacksWaitForTheEndOfThePass)
{
    Camera* first = MakeCamera("first", 0.0f);
    MakeCamera("second", 1.0f);
    Camera* lateScreen = MakeCamera("late screen", 2.0f, true, [](Camera& camera) { camera.SetEnabled(false); });
    Camera* fromTexture = MakeCamera("from texture", 3.0f, true, [](Camera& camera) { camera.SetEnabled(false); });
    Camera* texturing = MakeCamera("texturing", 0.0f);
    texturing->SetTargetTexture(MakeRenderTexture()->GetInstanceID());
    const std::vector<int32_t> screenBefore = GetCameraRegistry().GetScreenCameras();

    std::vector<int32_t> seenDuringPass;
    DuringRender() = [&](Camera& camera) {
        if (camera.GetName() == "texturing")
            fromTexture->SetEnabled(true);
        if (camera.GetName() == "first")
        {
            // Disabling itself and a later camera, enabling another: the lists stay as they are.
            camera.SetEnabled(false);
            lateScreen->SetEnabled(true);
            seenDuringPass = GetCameraRegistry().GetScreenCameras();
        }
    };
    // The camera enabled while the texture cameras rendered is rendered in the same frame; the
    // one enabled during the screen cameras waits; the disabled one has rendered already.
    EXPECT_EQ(RenderFrame(), (NameList{"texturing", "first", "second", "from texture"}));
    EXPECT_EQ(Names(screenBefore), (NameList{"first", "second"}));
    EXPECT_EQ(Names(seenDuringPass), (NameList{"first", "second", "from texture"}));
    DuringRender() = nullptr;
    EXPECT_EQ(RenderFrame(), (NameList{"texturing", "second", "late screen", "from texture"}));
    EXPECT_FALSE(first->GetEnabled());
}

TEST_F(CameraTest, RemovingTheCurrentCameraMakesTheFirstScreenCameraCurrent)
{
    Camera* a = MakeCamera("a", 0.0f);
    Camera* b = MakeCamera("b", 1.0f);
    RenderFrame();
    ASSERT_EQ(GetCameraRegistry().GetCurrentCamera(), b);
    b->SetEnabled(false);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), a);
    a->SetEnabled(false);
    EXPECT_EQ(GetCameraRegistry().GetCurrentCameraID(), 0);
}

TEST_F(CameraTest, ADestroyedCameraLeftInAListIsSkipped)
{
    MakeCamera("a", 0.0f);
    // A camera that reached the list without its behaviour knowing (it never joined), then
    // went away: its node stays.
    Camera* stray = m_Made.Make<Camera>();
    stray->SetDepth(0.5f);
    GetCameraRegistry().AddCamera(*stray);
    const int32_t strayID = stray->GetInstanceID();
    m_Made.Forget(stray);
    DeleteObject(stray);
    MakeCamera("b", 1.0f);
    MakeCamera("before", -1.0f);
    EXPECT_EQ(Names(GetCameraRegistry().GetScreenCameras()), (NameList{"before", "a", "missing", "b"}));
    EXPECT_EQ(RenderFrame(), (NameList{"before", "a", "b"}));

    // After each node of the walk: a missing camera leaves no camera current.
    static std::vector<int32_t> s_CurrentAfterEach;
    s_CurrentAfterEach.clear();
    GetCameraFrameHooks().applyDeferredRendererRemovals = [] {
        s_CurrentAfterEach.push_back(GetCameraRegistry().GetCurrentCameraID());
    };
    RenderFrame();
    ASSERT_EQ(s_CurrentAfterEach.size(), 4u);
    EXPECT_EQ(s_CurrentAfterEach[2], 0);
    EXPECT_NE(s_CurrentAfterEach[3], 0);
    // The node is never resolved again as a camera, whatever takes its ID.
    EXPECT_EQ(FindObjectByInstanceID(strayID), nullptr);
}

TEST_F(CameraTest, TheWindowRectangleReaspectsOnlyScreenCamerasWithAnImplicitAspect)
{
    Camera* implicit = MakeCamera("implicit", 0.0f);
    Camera* explicitAspect = MakeCamera("explicit", 0.0f);
    explicitAspect->SetAspect(2.0f);
    Camera* texturing = MakeCamera("texturing", 0.0f);
    texturing->SetTargetTexture(MakeRenderTexture()->GetInstanceID());
    const float textureAspect = texturing->GetAspect();
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 300.0f, 100.0f));
    EXPECT_FLOAT_EQ(implicit->GetAspect(), 3.0f);
    EXPECT_FLOAT_EQ(explicitAspect->GetAspect(), 2.0f);
    EXPECT_FLOAT_EQ(texturing->GetAspect(), textureAspect);
    // Once explicit, a new rectangle does not recompute it either.
    explicitAspect->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(explicitAspect->GetAspect(), 2.0f);
}

TEST_F(CameraTest, ATargetDisplayBeyondTheDisplaysDisablesTheCameraAsItJoins)
{
    SetDisplayCountFunction([] { return int32_t{2}; });
    Camera* second = MakeCamera("display 1", 0.0f, true, [](Camera& camera) { camera.SetTargetDisplay(1); });
    Camera* third = MakeCamera("display 2", 0.0f, true, [](Camera& camera) { camera.SetTargetDisplay(2); });
    SetDisplayCountFunction(nullptr);
    EXPECT_TRUE(second->GetEnabled());
    EXPECT_FALSE(third->GetEnabled());
    EXPECT_EQ(RenderFrame(), (NameList{"display 1"}));
}

TEST_F(CameraTest, ThePlayersRenderStepWalksTheRegistryAndPreparesRenderersFirst)
{
    MakeCamera("main", 0.0f);
    static std::vector<std::string> s_Steps;
    s_Steps.clear();
    GetCameraFrameHooks().waitForParticleJobs = [] { s_Steps.push_back("particles"); };
    GetCameraFrameHooks().runQueuedRendererUpdates = [] { s_Steps.push_back("renderers"); };
    PrepareRenderersForFrame();
    EXPECT_EQ(s_Steps, (NameList{"particles", "renderers"}));
    Trace().clear();
    RenderCameras();
    EXPECT_EQ(Trace(), (NameList{"main"}));
}

namespace
{
struct NamedRenderer : CustomQueueRenderer
{
    explicit NamedRenderer(const char* n) : name(n) {}
    void RenderCustom(CullResults&) override {}
    std::string name;
};
} // namespace

TEST_F(CameraTest, CustomRenderersKeepQueueOrderAndInsertionOrderWithinAQueue)
{
    NamedRenderer halo("halo"), first("first projector"), second("second projector"), late("late");
    CameraRegistry& registry = GetCameraRegistry();
    registry.AddCustomRenderer(halo, 3000);
    registry.AddCustomRenderer(first, 2501);
    registry.AddCustomRenderer(late, 4000);
    registry.AddCustomRenderer(second, 2501);
    registry.AddCustomRenderer(first, 3500);
    registry.RemoveCustomRenderer(late);
    std::vector<std::string> order;
    for (const auto& [queue, renderer] : registry.GetCustomRenderers())
        order.push_back(std::to_string(queue) + " " + static_cast<NamedRenderer*>(renderer)->name);
    EXPECT_EQ(order, (NameList{"2501 first projector", "2501 second projector", "3000 halo", "3500 first projector"}));
    // Removing a handler removes each of its entries.
    registry.RemoveCustomRenderer(first);
    EXPECT_EQ(registry.GetCustomRenderers().size(), 2u);
}
