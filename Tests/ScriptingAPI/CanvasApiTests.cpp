#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/CanvasManager.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <limits>
#include <string>

// A game script that builds a canvas with a button, finding the UI's classes by name as a script
// of a project without the sample would: this binary links the engine alone and names no UI
// class, so they are there only when the engine's start-up registered the UI.
struct CanvasMaker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CanvasMaker, KestoEngine::MonoBehaviour)
    KestoEngine::GameObject* canvas;
    KestoEngine::GameObject* button;
    KestoEngine::Component* image;
    KestoEngine::Component* buttonBehaviour;

    void Build()
    {
        using namespace KestoEngine;
        using KestoEngine::GameObject;
        // var canvas = new GameObject("Canvas"); canvas.AddComponent<Canvas>();
        canvas = lintra::New<GameObject>(&lintra::ClassStorage<GameObject>());
        canvas->ctor(System::StringMembers::FromUTF8("Canvas"));
        canvas->AddComponent<KestoEngine::Canvas>();
        // var button = new GameObject("Button"); button.AddComponent<RectTransform>();
        button = lintra::New<GameObject>(&lintra::ClassStorage<GameObject>());
        button->ctor(System::StringMembers::FromUTF8("Button"));
        button->AddComponent<KestoEngine::RectTransform>();
        button->get_transform()->SetParent(canvas->get_transform(), false);
        // button.AddComponent(Type.GetType("KestoEngine.UI.Image")), then the Button.
        image = button->AddComponent(System::TypeMembers::GetType(System::StringMembers::FromUTF8("KestoEngine.UI.Image")));
        buttonBehaviour =
            button->AddComponent(System::TypeMembers::GetType(System::StringMembers::FromUTF8("KestoEngine.UI.Button")));
    }
};

// clang-format off
LINTRA_CLASS(CanvasMaker, "Assembly-CSharp.dll", "", "CanvasMaker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(canvas, lintra::kFieldPublic)
    LINTRA_FIELD(button, lintra::kFieldPublic)
    LINTRA_FIELD(image, lintra::kFieldPublic)
    LINTRA_FIELD(buttonBehaviour, lintra::kFieldPublic)
    LINTRA_METHOD(Build, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace CanvasApiTests
{
namespace
{
using KestoEngine::Canvas;
using KestoEngine::CanvasGroup;
using KestoEngine::RenderMode;

class CanvasApiTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        // What the canvas class's initialisation installs in the player.
        if (GetPlayerLoopHooks().canvasWillRender == nullptr)
            InstallCanvasLoopHooks();
    }

    void TearDown() override
    {
        Canvas::willRenderCanvases = nullptr;
        GameObjectApiTest::TearDown();
    }

    // A game object with a rect transform and a canvas, under the parent when one is given.
    Canvas* NewCanvas(const char* name, KestoEngine::GameObject* parent = nullptr)
    {
        KestoEngine::GameObject* gameObject = NewGameObject(name);
        gameObject->AddComponent(Text("RectTransform"));
        if (parent != nullptr)
            gameObject->get_transform()->SetParent(parent->get_transform(), false);
        auto* canvas = lintra::As<Canvas>(gameObject->AddComponent(Text("Canvas")));
        EXPECT_NE(canvas, nullptr) << "the wrapper of a canvas is the managed Canvas";
        return canvas;
    }

    static ::Canvas& Native(Canvas* canvas) { return *ScriptingObjectToCanvas(canvas); }
};

// The script assets that adding the maker, the image and the button made for their classes go
// after the objects that use them. They are found by name: the UI's assembly is not among this
// manager's, so its scripts stay unresolved.
class CanvasScriptTest : public CanvasApiTest
{
protected:
    void TearDown() override
    {
        CanvasApiTest::TearDown();
        struct ScriptName
        {
            const char* className;
            const char* nameSpace;
            const char* assembly;
        };
        for (const ScriptName& name : {ScriptName{"CanvasMaker", "", "Assembly-CSharp.dll"},
                                       ScriptName{"Image", "KestoEngine.UI", "KestoEngine.UI.dll"},
                                       ScriptName{"Button", "KestoEngine.UI", "KestoEngine.UI.dll"}})
        {
            while (MonoScript* script = FindScriptByFullName(name.className, name.nameSpace, name.assembly))
                DeleteObject(script);
        }
    }
};

TEST_F(CanvasScriptTest, AScriptOfAnEngineWithoutTheSampleBuildsACanvasWithAButton)
{
    KestoEngine::GameObject* holder = NewGameObject("Maker");
    auto* maker = holder->AddComponent<CanvasMaker>();
    ASSERT_NE(maker, nullptr);
    maker->Build();
    Remember(maker->canvas);
    Remember(maker->button);
    ASSERT_NE(maker->image, nullptr) << "the UI's Image is registered";
    ASSERT_NE(maker->buttonBehaviour, nullptr) << "the UI's Button is registered";
    EXPECT_EQ(lintra::ClassFullName(maker->buttonBehaviour->klass), "KestoEngine.UI.Button");
    EXPECT_EQ(lintra::ClassFullName(maker->image->klass), "KestoEngine.UI.Image");
    EXPECT_TRUE(KestoEngine::Object::op_Equality(maker->buttonBehaviour->get_gameObject(), maker->button));
    EXPECT_TRUE(KestoEngine::Object::op_Equality(maker->button->get_transform()->get_parent(),
                                                 maker->canvas->get_transform()));
    // Natively: a rect transform and the two script components of the UI's assembly.
    ::GameObject* native = ScriptingObjectToGameObject(maker->button);
    ASSERT_NE(native, nullptr);
    EXPECT_NE(native->FindComponentExact(Transform::kRectTransformClassID), nullptr);
    EXPECT_NE(maker->canvas->GetComponent<Canvas>(), nullptr);
}

TEST_F(CanvasApiTest, ANestedCanvasReportsItsRootsSettingsAndItsOwnOrder)
{
    KestoEngine::GameObject* eye = NewGameObject("Eye");
    auto* camera = lintra::As<KestoEngine::Camera>(eye->AddComponent(Text("Camera")));
    ASSERT_NE(camera, nullptr);
    Canvas* root = NewCanvas("Root");
    Native(root).SetRenderMode(::Canvas::kScreenSpaceCamera);
    Native(root).SetCamera(ScriptingObjectToCamera(camera));
    root->set_scaleFactor(2.5f);
    root->set_referencePixelsPerUnit(32.0f);
    Canvas* nested = NewCanvas("Nested", root->get_gameObject());
    // This binary's message tables leave out the canvas's handlers (the UI tests go through
    // them): the nested canvas looks for its parent as the hierarchy message would make it.
    Native(nested).OnCanvasHierarchyChanged();
    ASSERT_EQ(Native(nested).GetParentCanvas(), &Native(root));
    Native(nested).SetSortingOrder(-7);
    Native(nested).SetSortingLayerID(5);

    EXPECT_TRUE(root->get_isRootCanvas());
    EXPECT_FALSE(nested->get_isRootCanvas());
    EXPECT_EQ(nested->get_renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(nested->get_worldCamera(), camera);
    EXPECT_EQ(nested->get_scaleFactor(), 2.5f);
    EXPECT_EQ(nested->get_referencePixelsPerUnit(), 32.0f);
    EXPECT_EQ(nested->get_sortingOrder(), -7);
    EXPECT_EQ(nested->get_sortingLayerID(), 5);
    EXPECT_FALSE(nested->get_pixelPerfect());
    const int32_t listed = static_cast<int32_t>(GetCanvasManager().GetCanvases().size());
    EXPECT_EQ(nested->get_renderOrder(), listed) << "not listed: the list's length";
    EXPECT_LT(root->get_renderOrder(), listed);

    // A not-a-number reference size is ignored like a not-a-number scale factor.
    nested->set_referencePixelsPerUnit(std::numeric_limits<float>::quiet_NaN());
    nested->set_scaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(root->get_referencePixelsPerUnit(), 32.0f);
    EXPECT_EQ(root->get_scaleFactor(), 2.5f);

    // Without its camera the root is an overlay.
    DestroyObjectChecked(ScriptingObjectToGameObject(eye), true);
    EXPECT_EQ(nested->get_renderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(root->get_worldCamera(), nullptr);
}

TEST_F(CanvasApiTest, MissingCanvasesAndGroupsRaiseWithAnEmptyMessage)
{
    Canvas* gone = NewCanvas("Gone");
    KestoEngine::GameObject* holder = NewGameObject("Holder");
    auto* group = lintra::As<CanvasGroup>(holder->AddComponent(Text("CanvasGroup")));
    ASSERT_NE(group, nullptr);
    DestroyObjectChecked(ScriptingObjectToGameObject(gone->get_gameObject()), true);
    DestroyObjectChecked(ScriptingObjectToGameObject(holder), true);
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { gone->get_renderMode(); }, [&] { gone->get_sortingOrder(); }, [&] { gone->set_scaleFactor(2.0f); },
             [&] { group->get_interactable(); }, [&] { group->IsRaycastLocationValid(KestoEngine::Vector2(), nullptr); }})
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
    // A null reference reaches the engine's call itself (translated code passes it through).
    using Getter = int32_t (*)(Canvas*);
    auto getMode = reinterpret_cast<Getter>(
        const_cast<void*>(lintra::runtime_resolve_internal_call("KestoEngine.Canvas::get_renderMode()")));
    ASSERT_NE(getMode, nullptr);
    const RaisedException null = CatchRaise([&] { getMode(nullptr); });
    EXPECT_EQ(null.className, "System.NullReferenceException");
    EXPECT_EQ(null.message, "");
}

TEST_F(CanvasApiTest, AGroupsSwitchesReachScriptsAndBlockingDecidesRaycasts)
{
    KestoEngine::GameObject* holder = NewGameObject("Holder");
    auto* group = lintra::As<CanvasGroup>(holder->AddComponent(Text("CanvasGroup")));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->get_interactable());
    EXPECT_TRUE(group->get_blocksRaycasts());
    EXPECT_FALSE(group->get_ignoreParentGroups());
    EXPECT_TRUE(group->IsRaycastLocationValid(KestoEngine::Vector2(3.0f, 4.0f), nullptr));
    ::CanvasGroup* native = ScriptingObjectToCanvasGroup(group);
    native->SetInteractable(false);
    native->SetBlocksRaycasts(false);
    native->SetIgnoreParentGroups(true);
    EXPECT_FALSE(group->get_interactable());
    EXPECT_TRUE(group->get_ignoreParentGroups());
    for (const KestoEngine::Vector2 point : {KestoEngine::Vector2(0.0f, 0.0f), KestoEngine::Vector2(-5.0f, 1e6f)})
        EXPECT_FALSE(group->IsRaycastLocationValid(point, nullptr));
    EXPECT_TRUE(lintra::IsInst<KestoEngine::ICanvasRaycastFilter>(group)) << "a group is a raycast filter";
}

TEST_F(CanvasApiTest, TheWillRenderEventIsRaisedByTheEnginesHookAndByForcedUpdates)
{
    int heard = 0;
    auto* listener = System::DelegateFromLambda<Canvas::WillRenderCanvases>([&heard] { ++heard; });
    Canvas::SendWillRenderCanvases();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(heard, 0) << "nothing subscribed";
    Canvas::add_willRenderCanvases(listener);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(heard, 1);
    ASSERT_NE(GetPlayerLoopHooks().canvasWillRender, nullptr);
    GetPlayerLoopHooks().canvasWillRender();
    EXPECT_EQ(heard, 2) << "the frame's hook calls Canvas.SendWillRenderCanvases";
    Canvas::remove_willRenderCanvases(listener);
    GetPlayerLoopHooks().canvasWillRender();
    EXPECT_EQ(heard, 2);
}

TEST_F(CanvasApiTest, TheDefaultMaterialsAreMadeOncePerProcess)
{
    KestoEngine::Material* material = Canvas::GetDefaultCanvasMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(Canvas::GetDefaultCanvasMaterial(), material);
    EXPECT_EQ(Utf8(material->get_name()), "Default UI Material");
    EXPECT_EQ(static_cast<int32_t>(material->get_hideFlags()), 13);
    KestoEngine::Material* text = Canvas::GetDefaultCanvasTextMaterial();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, material);
    EXPECT_EQ(Utf8(text->get_name()), "Default Text Material");
    EXPECT_EQ(Canvas::GetDefaultCanvasTextMaterial(), text);
}

TEST_F(CanvasApiTest, PointsSnapToAnOverlaysPixels)
{
    InstallScreenManager(new ScreenManager());
    GetScreenManager().SetSize(1024.0f, 768.0f);
    Canvas* canvas = NewCanvas("Overlay");
    Native(canvas).SetRenderMode(::Canvas::kScreenSpaceOverlay);
    canvas->set_scaleFactor(2.0f);
    KestoEngine::GameObject* element = NewGameObject("Element");
    element->get_transform()->SetParent(canvas->get_transform(), false);
    element->get_transform()->set_localPosition(KestoEngine::Vector3(10.3f, 20.2f, 0.0f));
    const KestoEngine::Vector2 snapped =
        KestoEngine::RectTransformUtility::PixelAdjustPoint(KestoEngine::Vector2(0.0f, 0.0f), element->get_transform(), canvas);
    EXPECT_NEAR(snapped.x, 0.2f, 1e-4f);
    EXPECT_NEAR(snapped.y, -0.2f, 1e-4f);
    InstallScreenManager(nullptr);
}
} // namespace
} // namespace CanvasApiTests
