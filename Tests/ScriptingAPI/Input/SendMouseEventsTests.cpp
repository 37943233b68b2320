// Mouse messages: frames of an injected pointer over cameras with a GUI layer and a scripted 3D
// query, and the messages each frame sends to the scripts of the objects hit.
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Application/KeyCode.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/Input/SendMouseEvents.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace SendMouseEventsTests
{
std::vector<std::string> g_Messages;
}

// Writes every mouse message it receives as "<object>.<message>".
struct MouseWatcher : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(MouseWatcher, KestoEngine::MonoBehaviour)
    void Note(const char* message) { SendMouseEventsTests::g_Messages.push_back(Utf8(get_gameObject()->get_name()) + "." + message); }
    void OnMouseDown() { Note("OnMouseDown"); }
    void OnMouseDrag() { Note("OnMouseDrag"); }
    void OnMouseUp() { Note("OnMouseUp"); }
    void OnMouseUpAsButton() { Note("OnMouseUpAsButton"); }
    void OnMouseEnter() { Note("OnMouseEnter"); }
    void OnMouseOver() { Note("OnMouseOver"); }
    void OnMouseExit() { Note("OnMouseExit"); }
};

// clang-format off
LINTRA_CLASS(MouseWatcher, "Assembly-CSharp.dll", "", "MouseWatcher", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_METHOD(OnMouseDown, lintra::kMethodPrivate)
    LINTRA_METHOD(OnMouseDrag, lintra::kMethodPrivate)
    LINTRA_METHOD(OnMouseUp, lintra::kMethodPrivate)
    LINTRA_METHOD(OnMouseUpAsButton, lintra::kMethodPrivate)
    LINTRA_METHOD(OnMouseEnter, lintra::kMethodPrivate)
    LINTRA_METHOD(OnMouseOver, lintra::kMethodPrivate)
    LINTRA_METHOD(OnMouseExit, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

namespace SendMouseEventsTests
{
using KestoEngine::Camera;
using KestoEngine::CameraClearFlags;
using KestoEngine::GameObject;
using KestoEngine::GUILayer;
using KestoEngine::GUITexture;
using KestoEngine::KeyCode;
using KestoEngine::MouseRayHit;
using KestoEngine::Object;
using KestoEngine::Ray;
using KestoEngine::SendMouseEvents;
using KestoEngine::SetMouseRayQuery3D;
using KestoEngine::Vector3;

namespace
{
constexpr float kScreenWidth = 200.0f;
constexpr float kScreenHeight = 100.0f;

// The scripted 3D query: the object it answers for a ray (null for a miss).
std::function<GameObject*(const Ray&)> g_Answer3D;

bool Scripted3D(const Ray& ray, float distance, int32_t, MouseRayHit& hit)
{
    if (!g_Answer3D || !(distance > 0.0f))
        return false;
    hit.collider = g_Answer3D(ray);
    hit.rigidbody = nullptr;
    return hit.collider != nullptr;
}

// One frame of the pointer: where it is, whether button 0 is held, and what the 3D query hits.
struct PointerFrame
{
    float x, y;
    bool held;
    std::function<GameObject*(const Ray&)> answer;
};

class SendMouseEventsTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kScreenWidth, kScreenHeight));
        m_PreviousInput = GetGlobalManagerIfExists(kInputManagerSlot);
        m_Input = static_cast<InputManager*>(ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kInputManagerSlot, m_Input);
        SetMouseRayQuery3D(&Scripted3D);
        // Whatever an earlier test left pressed or hovered is released first.
        Play({{-1.0f, -1.0f, false, nullptr}});
        g_Messages.clear();
    }
    void TearDown() override
    {
        Play({{-1.0f, -1.0f, false, nullptr}});
        SetMouseRayQuery3D(nullptr);
        g_Answer3D = nullptr;
        GameObjectApiTest::TearDown();
        if (MonoScript* script = FindScriptForClass(&lintra::ClassStorage<MouseWatcher>()))
            DeleteObject(script);
        SetGlobalManager(kInputManagerSlot, m_PreviousInput);
        DeleteObject(m_Input);
    }

    // A screen camera on its own object at (x, 0, -10), drawn at `depth`.
    Camera* NewCamera(const char* name, float depth, float x = 0.0f, CameraClearFlags clear = CameraClearFlags::SolidColor)
    {
        GameObject* object = NewGameObject(name);
        object->get_transform()->set_position(Vector3(x, 0.0f, -10.0f));
        auto* camera = object->AddComponent<Camera>();
        camera->set_depth(depth);
        camera->set_clearFlags(clear);
        return camera;
    }
    GameObject* NewWatched(const char* name)
    {
        GameObject* object = NewGameObject(name);
        object->AddComponent<MouseWatcher>();
        return object;
    }
    // A texture element without a texture (nothing is drawn) over the middle fifth of the screen.
    GameObject* NewWatchedElement(const char* name)
    {
        GameObject* object = NewWatched(name);
        object->get_transform()->set_position(Vector3(0.5f, 0.5f, 0.0f));
        object->get_transform()->set_localScale(Vector3(0.2f, 0.2f, 1.0f));
        object->AddComponent<GUITexture>();
        return object;
    }

    void Play(const std::vector<PointerFrame>& frames, int32_t mouseUsed = 0)
    {
        for (const PointerFrame& frame : frames)
        {
            m_Input->mousePosition = Vector2f(frame.x, frame.y);
            m_Input->SetKeyState(static_cast<int32_t>(KeyCode::Mouse0), frame.held);
            g_Answer3D = frame.answer;
            SendMouseEvents::DoSendMouseEvents(mouseUsed, 1);
            m_Input->ClearFrameState();
        }
    }

    InputManager* m_Input = nullptr;
    ::Object* m_PreviousInput = nullptr;
};

std::function<GameObject*(const Ray&)> Always(GameObject* object)
{
    return [object](const Ray&) { return object; };
}

TEST_F(SendMouseEventsTest, PressDragAndReleaseGoToThePressedObject)
{
    NewCamera("Camera", 0.0f);
    GameObject* a = NewWatched("A");
    GameObject* b = NewWatched("B");
    struct Case
    {
        const char* name;
        std::vector<PointerFrame> frames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"release over another object",
         {{50, 50, true, Always(a)}, {50, 50, true, Always(a)}, {60, 50, true, Always(b)}, {60, 50, false, Always(b)}},
         {"A.OnMouseDown", "A.OnMouseEnter", "A.OnMouseOver",                      // press
          "A.OnMouseDrag", "A.OnMouseOver",                                        // held
          "A.OnMouseDrag", "A.OnMouseExit", "B.OnMouseEnter", "B.OnMouseOver",     // held, moved onto B
          "A.OnMouseUp", "B.OnMouseOver"}},                                        // released over B
        {"release over the same object",
         {{50, 50, true, Always(a)}, {50, 50, false, Always(a)}, {50, 50, false, nullptr}},
         {"A.OnMouseDown", "A.OnMouseEnter", "A.OnMouseOver", "A.OnMouseUpAsButton", "A.OnMouseUp", "A.OnMouseOver",
          "A.OnMouseExit"}},
        {"a press over nothing presses nothing",
         {{50, 50, true, nullptr}, {50, 50, true, Always(a)}, {50, 50, false, Always(a)}},
         {"A.OnMouseEnter", "A.OnMouseOver", "A.OnMouseOver"}},
        {"outside every camera nothing is hit",
         {{50, 50, false, Always(a)}, {250, 50, false, Always(a)}},
         {"A.OnMouseEnter", "A.OnMouseOver", "A.OnMouseExit"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Messages.clear();
        Play(c.frames);
        EXPECT_EQ(g_Messages, c.expected);
        Play({{-1, -1, false, nullptr}});
    }
}

TEST_F(SendMouseEventsTest, TheGUIManagerTakingTheMouseEmptiesEveryChannel)
{
    NewCamera("Camera", 0.0f);
    GameObject* a = NewWatched("A");
    Play({{50, 50, true, Always(a)}});
    g_Messages.clear();
    Play({{50, 50, false, Always(a)}}, 1);
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"A.OnMouseUp", "A.OnMouseExit"}));
}

TEST_F(SendMouseEventsTest, OverlappingCamerasTheDeeperWinsAndAMissClearsOnlyWhenItPaints)
{
    GameObject* a = NewWatched("A");
    // The rays of the camera at x = 5 answer A; the other camera's rays miss.
    const auto throughRight = [a](const Ray& ray) { return ray.get_origin().x > 2.5f ? a : nullptr; };
    struct Case
    {
        const char* name;
        float rightDepth;
        CameraClearFlags leftClear;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the deeper camera hits", 1.0f, CameraClearFlags::SolidColor, {"A.OnMouseEnter", "A.OnMouseOver"}},
        {"a deeper miss that paints clears", -1.0f, CameraClearFlags::SolidColor, {}},
        {"a deeper miss of a skybox clears", -1.0f, CameraClearFlags::Skybox, {}},
        {"a deeper miss over depth only keeps", -1.0f, CameraClearFlags::Depth, {"A.OnMouseEnter", "A.OnMouseOver"}},
        {"a deeper miss over nothing keeps", -1.0f, CameraClearFlags::Nothing, {"A.OnMouseEnter", "A.OnMouseOver"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera* left = NewCamera("Left", 0.0f, 0.0f, c.leftClear);
        Camera* right = NewCamera("Right", c.rightDepth, 5.0f);
        g_Messages.clear();
        Play({{50, 50, false, throughRight}});
        EXPECT_EQ(g_Messages, c.expected);
        Play({{-1, -1, false, nullptr}});
        Object::DestroyImmediate(left->get_gameObject());
        Object::DestroyImmediate(right->get_gameObject());
    }
}

TEST_F(SendMouseEventsTest, TheSameObjectThroughAnotherCameraIsANewHit)
{
    GameObject* a = NewWatched("A");
    NewCamera("Low", 0.0f, 0.0f);
    Camera* high = NewCamera("High", 1.0f, 5.0f, CameraClearFlags::Depth);
    // First only the low camera's rays hit A; then both do, and the higher camera wins.
    Play({{50, 50, false, [a](const Ray& ray) { return ray.get_origin().x < 2.5f ? a : nullptr; }}});
    Play({{50, 50, false, Always(a)}});
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"A.OnMouseEnter", "A.OnMouseOver", "A.OnMouseExit", "A.OnMouseEnter", "A.OnMouseOver"}));
    (void)high;
}

TEST_F(SendMouseEventsTest, GUIElementsAreHitThroughTheLayerEvenWithoutEvents)
{
    Camera* camera = NewCamera("Camera", 0.0f);
    camera->get_gameObject()->AddComponent<GUILayer>();
    camera->set_eventMask(0);
    GameObject* a = NewWatched("A");
    NewWatchedElement("Element");
    // The element covers x 80 to 120 and y 40 to 60; the 3D channel is not asked at all.
    Play({{100, 50, true, Always(a)}, {100, 50, false, Always(a)}, {10, 10, false, Always(a)}});
    EXPECT_EQ(g_Messages, (std::vector<std::string>{"Element.OnMouseDown", "Element.OnMouseEnter", "Element.OnMouseOver",
                                                    "Element.OnMouseUpAsButton", "Element.OnMouseUp", "Element.OnMouseOver",
                                                    "Element.OnMouseExit"}));
}

TEST_F(SendMouseEventsTest, NoMessageGoesToADestroyedObject)
{
    NewCamera("Camera", 0.0f);
    GameObject* a = NewWatched("A");
    Play({{50, 50, true, Always(a)}});
    g_Messages.clear();
    Object::DestroyImmediate(a);
    // The pressed and hovered object is gone: no drag, up or exit reaches it.
    Play({{50, 50, true, nullptr}, {50, 50, false, nullptr}});
    EXPECT_TRUE(g_Messages.empty()) << g_Messages.front();
}
} // namespace
} // namespace SendMouseEventsTests
