// The UI event system: the order of hits, delivery by interface, the event trigger, hover and
// selection, module choice, and the touch module over scripted touches.
#include "Tests/UISystem/UISystemFixture.h"

#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/DestroyObject.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Application/Touch.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/EventTrigger.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/UI/Canvas.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/EventSystems/PhysicsRaycaster.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UI/EventSystems/StandaloneInputModule.h"
#include "UI/EventSystems/TouchInputModule.h"

#include <cmath>
#include <limits>

namespace UISystemTests
{
using namespace KestoEngine::EventSystems;
using KestoEngine::GameObject;
using KestoEngine::Vector2;

// Traces the pointer and selection events it receives; may throw on click, or select another
// object from inside OnSelect.
struct TracedReceiver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TracedReceiver, KestoEngine::MonoBehaviour)
    bool m_ThrowOnClick;
    GameObject* m_SelectFromSelect;
    void OnPointerEnter(PointerEventData* eventData);
    void OnPointerExit(PointerEventData* eventData);
    void OnPointerDown(PointerEventData* eventData);
    void OnPointerUp(PointerEventData* eventData);
    void OnPointerClick(PointerEventData* eventData);
    void OnSelect(BaseEventData* eventData);
    void OnDeselect(BaseEventData* eventData);
};

// Traces the drag events it receives.
struct DragReceiver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(DragReceiver, KestoEngine::MonoBehaviour)
    // Asks for drags without a threshold, as scroll views do.
    bool m_NoThreshold;
    void OnInitializePotentialDrag(PointerEventData* eventData);
    void OnBeginDrag(PointerEventData* eventData);
    void OnDrag(PointerEventData* eventData);
    void OnEndDrag(PointerEventData* eventData);
    void OnDrop(PointerEventData* eventData);
};

// Hits m_Left for x below 100 and m_Right from 100 to 200, with the priorities it is given.
struct ScriptedRaycaster : BaseRaycaster
{
    LINTRA_OBJECT(ScriptedRaycaster, BaseRaycaster)
    GameObject* m_Left;
    GameObject* m_Right;
    int32_t m_SortOrder;
    int32_t get_sortOrderPriority() override { return m_SortOrder; }
    void Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList) override;
};

// Traces the navigation moves it receives, with their direction.
struct MoveReceiver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(MoveReceiver, KestoEngine::MonoBehaviour)
    void OnMove(AxisEventData* eventData);
};

// A module that says whether it is supported and wants to be active, and traces its life.
struct TracedModule : BaseInputModule
{
    LINTRA_OBJECT(TracedModule, BaseInputModule)
    bool m_Supported;
    bool m_Wants;
    bool IsModuleSupported() override { return m_Supported; }
    bool ShouldActivateModule() override { return m_Wants; }
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;
};

// clang-format off
LINTRA_CLASS(TracedReceiver, "Assembly-CSharp.dll", "UISystemTests", "TracedReceiver", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IPointerEnterHandler)
    LINTRA_IMPLEMENTS(IPointerExitHandler)
    LINTRA_IMPLEMENTS(IPointerDownHandler)
    LINTRA_IMPLEMENTS(IPointerUpHandler)
    LINTRA_IMPLEMENTS(IPointerClickHandler)
    LINTRA_IMPLEMENTS(ISelectHandler)
    LINTRA_IMPLEMENTS(IDeselectHandler)
    LINTRA_FIELD(m_ThrowOnClick, lintra::kFieldPublic)
    LINTRA_FIELD(m_SelectFromSelect, lintra::kFieldPublic)
    LINTRA_METHOD(OnPointerEnter, lintra::kMethodPublic)
    LINTRA_METHOD(OnPointerExit, lintra::kMethodPublic)
    LINTRA_METHOD(OnPointerDown, lintra::kMethodPublic)
    LINTRA_METHOD(OnPointerUp, lintra::kMethodPublic)
    LINTRA_METHOD(OnPointerClick, lintra::kMethodPublic)
    LINTRA_METHOD(OnSelect, lintra::kMethodPublic)
    LINTRA_METHOD(OnDeselect, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(DragReceiver, "Assembly-CSharp.dll", "UISystemTests", "DragReceiver", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IInitializePotentialDragHandler)
    LINTRA_IMPLEMENTS(IBeginDragHandler)
    LINTRA_IMPLEMENTS(IDragHandler)
    LINTRA_IMPLEMENTS(IEndDragHandler)
    LINTRA_IMPLEMENTS(IDropHandler)
    LINTRA_FIELD(m_NoThreshold, lintra::kFieldPublic)
    LINTRA_METHOD(OnInitializePotentialDrag, lintra::kMethodPublic)
    LINTRA_METHOD(OnBeginDrag, lintra::kMethodPublic)
    LINTRA_METHOD(OnDrag, lintra::kMethodPublic)
    LINTRA_METHOD(OnEndDrag, lintra::kMethodPublic)
    LINTRA_METHOD(OnDrop, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(ScriptedRaycaster, "Assembly-CSharp.dll", "UISystemTests", "ScriptedRaycaster", BaseRaycaster, lintra::kClassPublic)
    LINTRA_FIELD(m_Left, lintra::kFieldPublic)
    LINTRA_FIELD(m_Right, lintra::kFieldPublic)
    LINTRA_FIELD(m_SortOrder, lintra::kFieldPublic)
    LINTRA_VIRTUAL(get_sortOrderPriority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Raycast, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(MoveReceiver, "Assembly-CSharp.dll", "UISystemTests", "MoveReceiver", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IMoveHandler)
    LINTRA_METHOD(OnMove, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(TracedModule, "Assembly-CSharp.dll", "UISystemTests", "TracedModule", BaseInputModule, lintra::kClassPublic)
    LINTRA_FIELD(m_Supported, lintra::kFieldPublic)
    LINTRA_FIELD(m_Wants, lintra::kFieldPublic)
    LINTRA_VIRTUAL(IsModuleSupported, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ShouldActivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ActivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(DeactivateModule, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Process, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
void Note(KestoEngine::Component* who, const std::string& what)
{
    Trace().push_back(Utf8(who->get_gameObject()->get_name()) + ": " + what);
}

std::string NameOrNone(GameObject* go)
{
    return go != nullptr ? Utf8(go->get_name()) : std::string("none");
}

// The frame's scripted touches, read by the Input calls the modules make.
std::vector<KestoEngine::Touch> s_Touches;

int32_t ScriptedTouchCount()
{
    return static_cast<int32_t>(s_Touches.size());
}

KestoEngine::Touch ScriptedTouch(int32_t index)
{
    return s_Touches.at(static_cast<size_t>(index));
}

// The horizontal axis as held this frame, and whether it went down as a button.
float s_Horizontal = 0.0f;
bool s_HorizontalDown = false;

float ScriptedAxisRaw(lintra::String* name)
{
    return Utf8(name) == "Horizontal" ? s_Horizontal : 0.0f;
}

int32_t ScriptedButtonDown(lintra::String* name)
{
    return Utf8(name) == "Horizontal" && s_HorizontalDown ? 1 : 0;
}

int32_t NoMouseButton(int32_t)
{
    return 0;
}

KestoEngine::Vector3 NoMouseMovement()
{
    return KestoEngine::Vector3(0.0f, 0.0f, 0.0f);
}

// Installed before any module reads input: the bindings resolve each call once.
void InstallScriptedInput()
{
    static const bool installed = [] {
        lintra::runtime_api_add_internal_call("KestoEngine.Input::get_touchCount()", reinterpret_cast<const void*>(&ScriptedTouchCount));
        lintra::runtime_api_add_internal_call("KestoEngine.Input::GetTouch(System.Int32)", reinterpret_cast<const void*>(&ScriptedTouch));
        for (const char* call : {"KestoEngine.Input::GetMouseButton(System.Int32)", "KestoEngine.Input::GetMouseButtonDown(System.Int32)",
                                 "KestoEngine.Input::GetMouseButtonUp(System.Int32)"})
            lintra::runtime_api_add_internal_call(call, reinterpret_cast<const void*>(&NoMouseButton));
        lintra::runtime_api_add_internal_call("KestoEngine.Input::GetAxisRaw(System.String)", reinterpret_cast<const void*>(&ScriptedAxisRaw));
        lintra::runtime_api_add_internal_call("KestoEngine.Input::GetButtonDown(System.String)", reinterpret_cast<const void*>(&ScriptedButtonDown));
        for (const char* call : {"KestoEngine.Input::get_mousePosition()", "KestoEngine.Input::get_mouseScrollDelta()"})
            lintra::runtime_api_add_internal_call(call, reinterpret_cast<const void*>(&NoMouseMovement));
        return true;
    }();
    (void)installed;
}

KestoEngine::Touch MakeTouch(int32_t finger, KestoEngine::TouchPhase phase, float x, float y)
{
    KestoEngine::Touch touch;
    touch.m_FingerId = finger;
    touch.m_Position = Vector2(x, y);
    touch.m_Phase = phase;
    return touch;
}

class EventSystemEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        for (lintra::ClassInfo* klass :
             {&lintra::ClassStorage<TracedReceiver>(), &lintra::ClassStorage<DragReceiver>(),
              &lintra::ClassStorage<ScriptedRaycaster>(), &lintra::ClassStorage<TracedModule>(),
              &lintra::ClassStorage<MoveReceiver>(), &lintra::ClassStorage<EventSystem>(), &lintra::ClassStorage<TouchInputModule>(),
              &lintra::ClassStorage<StandaloneInputModule>(), &lintra::ClassStorage<EventTrigger>(),
              &lintra::ClassStorage<PhysicsRaycaster>(), &lintra::ClassStorage<Physics2DRaycaster>(),
              &lintra::ClassStorage<KestoEngine::UI::GraphicRaycaster>()})
        {
            // A class of an assembly the test's script manager does not list gets a script of
            // its own each time it is added; they are found by name.
            const std::string name = klass->name, nameSpace = klass->ns, image = ScriptingClassGetImageName(klass);
            while (MonoScript* script = FindScriptByFullName(name.c_str(), nameSpace.c_str(), image.c_str()))
                DeleteObject(script);
        }
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new EventSystemEnvironment());
} // namespace

void TracedReceiver::OnPointerEnter(PointerEventData* eventData)
{
    Note(this, "enter (pointerEnter " + NameOrNone(eventData->get_pointerEnter()) + ")");
}

void TracedReceiver::OnPointerExit(PointerEventData*)
{
    Note(this, "exit");
}

void TracedReceiver::OnPointerDown(PointerEventData*)
{
    Note(this, "down");
}

void TracedReceiver::OnPointerUp(PointerEventData*)
{
    Note(this, "up");
}

void TracedReceiver::OnPointerClick(PointerEventData* eventData)
{
    Note(this, "click " + std::to_string(eventData->get_clickCount()));
    if (m_ThrowOnClick)
        lintra::RaiseNew<lintra::ArgumentException>("click failed");
}

void TracedReceiver::OnSelect(BaseEventData* eventData)
{
    Note(this, "select");
    if (m_SelectFromSelect != nullptr)
        eventData->set_selectedObject(m_SelectFromSelect);
}

void TracedReceiver::OnDeselect(BaseEventData*)
{
    Note(this, "deselect");
}

void DragReceiver::OnInitializePotentialDrag(PointerEventData* eventData)
{
    Note(this, "initialize drag");
    if (m_NoThreshold)
        eventData->set_useDragThreshold(false);
}

void DragReceiver::OnBeginDrag(PointerEventData*)
{
    Note(this, "begin drag");
}

void DragReceiver::OnDrag(PointerEventData*)
{
    Note(this, "drag");
}

void DragReceiver::OnEndDrag(PointerEventData*)
{
    Note(this, "end drag");
}

void DragReceiver::OnDrop(PointerEventData*)
{
    Note(this, "drop");
}

void ScriptedRaycaster::Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList)
{
    const float x = eventData->get_position().x;
    GameObject* hit = x < 100.0f ? m_Left : (x < 200.0f ? m_Right : nullptr);
    if (hit == nullptr)
        return;
    RaycastResult result;
    result.set_gameObject(hit);
    result.module = this;
    result.index = static_cast<float>(resultAppendList->get_Count());
    resultAppendList->Add(result);
}

void MoveReceiver::OnMove(AxisEventData* eventData)
{
    Note(this, eventData->get_moveDir() == MoveDirection::Right ? "move right" : "move");
}

void TracedModule::ActivateModule()
{
    Note(this, "activate");
}

void TracedModule::DeactivateModule()
{
    Note(this, "deactivate");
}

void TracedModule::Process()
{
    Note(this, "process");
}

class EventSystemTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        InstallScriptedInput();
        s_Touches.clear();
    }
    void TearDown() override
    {
        s_Touches.clear();
        s_Horizontal = 0.0f;
        s_HorizontalDown = false;
        UISystemTest::TearDown();
    }

    TracedReceiver* Receiver(const char* name, GameObject* parent = nullptr)
    {
        return NewObject(name, parent)->AddComponent<TracedReceiver>();
    }

    // An event system with a touch module and a raycaster hitting `left` and `right`.
    EventSystem* TouchScene(GameObject* left, GameObject* right)
    {
        GameObject* systemObject = NewObject("Event System");
        EventSystem* system = systemObject->AddComponent<EventSystem>();
        systemObject->AddComponent<TouchInputModule>();
        auto* raycaster = NewObject("Raycaster")->AddComponent<ScriptedRaycaster>();
        raycaster->m_Left = left;
        raycaster->m_Right = right;
        system->Update(); // no module asks: the touch module is made current, not processed
        return system;
    }

    // One frame of the scripted touches, then time moves on.
    void TouchFrame(EventSystem* system, std::vector<KestoEngine::Touch> touches, double seconds = 0.1)
    {
        s_Touches = std::move(touches);
        system->Update();
        s_Touches.clear();
        StepFrame(seconds);
    }
};

TEST_F(EventSystemTest, HitsSortByCameraThenPrioritiesThenTheCommonKeys)
{
    auto* overlay = NewObject("Overlay")->AddComponent<ScriptedRaycaster>();
    overlay->m_SortOrder = 0;
    auto* physics = NewObject("Physics")->AddComponent<ScriptedRaycaster>();
    physics->m_SortOrder = std::numeric_limits<int32_t>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto hit = [](BaseRaycaster* module, int32_t layer, int32_t order, int32_t depth, float distance, float index) {
        RaycastResult result;
        result.module = module;
        result.sortingLayer = layer;
        result.sortingOrder = order;
        result.depth = depth;
        result.distance = distance;
        result.index = index;
        return result;
    };
    const struct
    {
        const char* what;
        RaycastResult first;
        RaycastResult second;
    } cases[] = {
        {"an overlay hit before a physics hit, whatever the common keys",
         hit(overlay, 0, 0, 0, 50.0f, 1.0f), hit(physics, 5, 5, 5, 1.0f, 0.0f)},
        {"greater sorting layer", hit(overlay, 2, 0, 0, 9.0f, 9.0f), hit(overlay, 1, 9, 9, 0.0f, 0.0f)},
        {"greater sorting order", hit(overlay, 0, 3, 0, 9.0f, 9.0f), hit(overlay, 0, 2, 9, 0.0f, 0.0f)},
        {"greater depth", hit(overlay, 0, 0, 4, 9.0f, 9.0f), hit(overlay, 0, 0, 3, 0.0f, 0.0f)},
        {"smaller distance", hit(overlay, 0, 0, 0, 1.0f, 9.0f), hit(overlay, 0, 0, 0, 2.0f, 0.0f)},
        {"smaller index", hit(overlay, 0, 0, 0, 1.0f, 0.0f), hit(overlay, 0, 0, 0, 1.0f, 1.0f)},
        {"a NaN distance before every number", hit(overlay, 0, 0, 0, nan, 9.0f),
         hit(overlay, 0, 0, 0, -std::numeric_limits<float>::infinity(), 0.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_LT(EventSystem::RaycastComparer(c.first, c.second), 0);
        EXPECT_GT(EventSystem::RaycastComparer(c.second, c.first), 0);
    }
    RaycastResult twin = hit(overlay, 0, 0, 0, nan, 1.0f);
    EXPECT_EQ(EventSystem::RaycastComparer(twin, twin), 0) << "a NaN equals another NaN";
}

TEST_F(EventSystemTest, EventsReachEveryEnabledReceiverOfTheObjectInComponentOrder)
{
    LogCapture log;
    GameObject* parent = NewObject("Parent");
    parent->AddComponent<TracedReceiver>();
    GameObject* target = NewObject("Target", parent);
    auto* thrower = target->AddComponent<TracedReceiver>();
    thrower->m_ThrowOnClick = true;
    target->AddComponent<TracedReceiver>();
    target->AddComponent<TracedReceiver>()->set_enabled(false);
    PointerEventData* data = PointerEventData::New(nullptr);

    EXPECT_TRUE(ExecuteEvents::Execute(target, data, ExecuteEvents::get_pointerClickHandler()));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Target: click 0", "Target: click 0"}))
        << "the throwing receiver does not stop the next; the disabled one hears nothing";
    EXPECT_EQ(log.Count("ArgumentException: click failed"), 1);

    ClearTrace();
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(NewObject("Child", parent), data, ExecuteEvents::get_pointerDownHandler()), parent);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Parent: down"})) << "only the parent receives";

    ClearTrace();
    target->SetActive(false);
    EXPECT_FALSE(ExecuteEvents::Execute(target, data, ExecuteEvents::get_pointerDownHandler()));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(nullptr, data, ExecuteEvents::get_pointerDownHandler()), nullptr);
    EXPECT_TRUE(Trace().empty());
}

TEST_F(EventSystemTest, AxisDataForTheClickFunctionIsRefusedPerReceiver)
{
    LogCapture log;
    GameObject* target = NewObject("Target");
    target->AddComponent<TracedReceiver>();
    target->AddComponent<TracedReceiver>();
    EXPECT_TRUE(ExecuteEvents::Execute(target, AxisEventData::New(nullptr), ExecuteEvents::get_pointerClickHandler()));
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(log.Count("ArgumentException: Invalid type: KestoEngine.EventSystems.AxisEventData passed to event expecting "
                        "KestoEngine.EventSystems.PointerEventData"),
              2);
}

TEST_F(EventSystemTest, AnEventListWithoutAListIsAnArgumentError)
{
    try
    {
        ExecuteEvents::GetEventList<IPointerClickHandler>(NewObject("Target"), nullptr);
        FAIL() << "no error";
    }
    catch (lintra::ManagedException& thrown)
    {
        EXPECT_EQ(Utf8(System::ExceptionMembers::get_Message(static_cast<lintra::Exception*>(thrown.Get()))),
                  "Results array is null\nParameter name: results");
    }
}

TEST_F(EventSystemTest, AnEventTriggerFiresEveryEntryOfTheEventInListOrder)
{
    GameObject* target = NewObject("Target");
    EventTrigger* trigger = target->AddComponent<EventTrigger>();
    PointerEventData* data = PointerEventData::New(nullptr);
    EXPECT_TRUE(ExecuteEvents::Execute(target, data, ExecuteEvents::get_pointerClickHandler()))
        << "a trigger without entries still receives";
    EXPECT_TRUE(Trace().empty());

    trigger->delegates = lintra::List<EventTrigger::Entry*>::New();
    const struct
    {
        EventTriggerType id;
        const char* label;
    } entries[] = {{EventTriggerType::PointerClick, "first click"},
                   {EventTriggerType::Drag, "drag"},
                   {EventTriggerType::PointerClick, "second click"}};
    for (const auto& e : entries)
    {
        EventTrigger::Entry* entry = EventTrigger::Entry::New();
        entry->eventID = e.id;
        const char* label = e.label;
        entry->callback->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<BaseEventData*>>(
            [label](BaseEventData*) { Trace().push_back(label); }));
        trigger->delegates->Add(entry);
    }
    ExecuteEvents::Execute(target, data, ExecuteEvents::get_pointerClickHandler());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first click", "second click"}));
    ClearTrace();
    ExecuteEvents::Execute(target, data, ExecuteEvents::get_dragHandler());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"drag"}));
}

TEST_F(EventSystemTest, MoveDirectionsFollowTheLargerAxisOutsideTheDeadZone)
{
    const struct
    {
        float x, y;
        MoveDirection expected;
    } cases[] = {{0.3f, -0.7f, MoveDirection::Down}, {0.55f, 0.25f, MoveDirection::Right},
                 {0.0f, 0.59f, MoveDirection::None}, {-0.5f, 0.5f, MoveDirection::Up},
                 {-0.7f, 0.2f, MoveDirection::Left}};
    for (const auto& c : cases)
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(EventSystemTest, HoverBetweenSiblingsExitsAndEntersTheChildrenOnly)
{
    GameObject* panel = Receiver("Panel")->get_gameObject();
    GameObject* a = Receiver("A", panel)->get_gameObject();
    GameObject* b = Receiver("B", panel)->get_gameObject();
    GameObject* systemObject = NewObject("Event System");
    systemObject->AddComponent<EventSystem>();
    auto* module = systemObject->AddComponent<TouchInputModule>();
    PointerEventData* pointer = PointerEventData::New(nullptr);

    module->HandlePointerExitAndEnter(pointer, a);
    ClearTrace();
    module->HandlePointerExitAndEnter(pointer, b);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A: exit", "B: enter (pointerEnter A)"}));
    ClearTrace();
    module->HandlePointerExitAndEnter(pointer, nullptr);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"B: exit", "Panel: exit"}));
}

TEST_F(EventSystemTest, SelectingFromInsideOnSelectIsRefusedAndSelectingAgainSendsNothing)
{
    LogCapture log;
    EventSystem* system = NewObject("Event System")->AddComponent<EventSystem>();
    TracedReceiver* first = Receiver("First");
    GameObject* second = Receiver("Second")->get_gameObject();
    first->m_SelectFromSelect = second;

    system->SetSelectedGameObject(first->get_gameObject());
    EXPECT_EQ(system->get_currentSelectedGameObject(), first->get_gameObject());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"First: select"}));
    EXPECT_EQ(log.Count("Attempting to select Second (KestoEngine.GameObject)while already selecting an object."), 1);

    ClearTrace();
    system->SetSelectedGameObject(first->get_gameObject());
    EXPECT_TRUE(Trace().empty());
}

TEST_F(EventSystemTest, AModuleSwitchCostsAFrameAndAnUnwantedSupportedModuleIsTakenAnyway)
{
    GameObject* systemObject = NewObject("Event System");
    EventSystem* system = systemObject->AddComponent<EventSystem>();
    auto* unsupported = systemObject->AddComponent<TracedModule>();
    unsupported->m_Wants = true;
    auto* quiet = systemObject->AddComponent<TracedModule>();
    quiet->m_Supported = true;
    auto* eager = systemObject->AddComponent<TracedModule>();
    eager->m_Supported = true;
    system->UpdateModules();

    system->Update();
    EXPECT_EQ(system->get_currentInputModule(), quiet) << "no supported module asks: the first supported one";
    system->Update();
    eager->m_Wants = true;
    system->Update();
    EXPECT_EQ(system->get_currentInputModule(), eager);
    system->Update();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Event System: activate", "Event System: process", "Event System: deactivate",
                                                 "Event System: activate", "Event System: process"}));

    auto* standalone = NewObject("Standalone")->AddComponent<StandaloneInputModule>();
    EXPECT_FALSE(standalone->IsModuleSupported()) << "no mouse on the device";
    standalone->set_allowActivationOnMobileDevice(true);
    EXPECT_TRUE(standalone->IsModuleSupported());
}

TEST_F(EventSystemTest, TouchFramesPressReleaseClickAndDrag)
{
    using KestoEngine::TouchPhase;
    const struct
    {
        const char* what;
        std::vector<std::vector<KestoEngine::Touch>> frames;
        std::vector<std::string> expected;
    } cases[] = {
        {"a touch that begins and ends in one frame",
         {{MakeTouch(0, TouchPhase::Ended, 50, 10)}},
         {"A: enter (pointerEnter none)", "A: down", "Panel: initialize drag", "A: up", "A: click 1", "A: exit"}},
        {"pressed on A, released on B",
         {{MakeTouch(0, TouchPhase::Began, 50, 10)}, {MakeTouch(0, TouchPhase::Ended, 150, 10)}},
         {"A: enter (pointerEnter none)", "A: down", "Panel: initialize drag", "A: up", "A: exit"}},
        {"a drag begun on the panel above the pressed object",
         {{MakeTouch(0, TouchPhase::Began, 50, 10)}, {MakeTouch(0, TouchPhase::Moved, 60, 10)},
          {MakeTouch(0, TouchPhase::Ended, 60, 10)}},
         {"A: enter (pointerEnter none)", "A: down", "Panel: initialize drag", "Panel: begin drag", "A: up", "Panel: drag",
          "Panel: drop", "Panel: end drag", "A: exit"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* panel = NewObject("Panel");
        panel->AddComponent<DragReceiver>();
        EventSystem* system = TouchScene(Receiver("A", panel)->get_gameObject(), Receiver("B")->get_gameObject());
        ClearTrace();
        for (const auto& frame : c.frames)
            TouchFrame(system, frame);
        EXPECT_EQ(Trace(), c.expected);
        auto* module = lintra::As<TouchInputModule>(system->get_currentInputModule());
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->m_PointerData->get_Count(), 0) << "released touches are removed";
        UISystemTest::TearDown();
        UISystemTest::SetUp();
    }
}
TEST_F(EventSystemTest, ASecondPressOfOnePointerWithinAThirdOfASecondCountsTwo)
{
    GameObject* a = Receiver("A")->get_gameObject();
    EventSystem* system = TouchScene(a, nullptr);
    auto* module = lintra::As<TouchInputModule>(system->get_currentInputModule());
    ASSERT_NE(module, nullptr);
    PointerEventData* pointer = PointerEventData::New(system);
    RaycastResult over;
    over.set_gameObject(a);
    pointer->set_pointerCurrentRaycast(over);
    std::vector<int32_t> counts;
    for (const double pause : {0.0, 0.2, 0.35})
    {
        StepFrame(pause);
        module->ProcessTouchPress(pointer, true, true);
        counts.push_back(pointer->get_clickCount());
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1}));
}
namespace
{
// What the scripted physics queries were asked, and the hits they answer.
struct QueryLog
{
    float distance = 0.0f;
    int32_t layerMask = 0;
    std::vector<std::pair<float, GameObject*>> hits;
};
QueryLog s_Query;

void ScriptedRaycastAll(const KestoEngine::Ray&, float distance, int32_t layerMask, PhysicsHitList* hits)
{
    s_Query.distance = distance;
    s_Query.layerMask = layerMask;
    for (const auto& [at, collider] : s_Query.hits)
    {
        PhysicsQueryHit hit;
        hit.distance = at;
        hit.point = KestoEngine::Vector3(at, at, at);
        hit.collider = collider;
        hits->Add(hit);
    }
}
} // namespace

TEST_F(EventSystemTest, PhysicsRaycastersCastAsFarAsTheCameraSeesOnItsLayers)
{
    PhysicsQueries queries;
    queries.raycastAll3D = &ScriptedRaycastAll;
    queries.raycastAll2D = &ScriptedRaycastAll;
    SetPhysicsQueries(queries);
    GameObject* near = NewObject("Near");
    GameObject* far = NewObject("Far");
    GameObject* sprite = NewObject("Sprite");
    sprite->AddComponent<KestoEngine::SpriteRenderer>();

    GameObject* cameraObject = NewObject("Camera");
    auto* camera = lintra::As<KestoEngine::Camera>(cameraObject->AddComponent(Text("Camera")));
    ASSERT_NE(camera, nullptr);
    camera->set_nearClipPlane(1.0f);
    camera->set_farClipPlane(500.0f);
    camera->set_cullingMask(0x0F0F);
    auto* raycaster = cameraObject->AddComponent<PhysicsRaycaster>();
    raycaster->set_eventMask(0x00FF);
    PointerEventData* pointer = PointerEventData::New(nullptr);
    auto* results = lintra::List<RaycastResult>::New();
    results->Add(RaycastResult());

    s_Query.hits = {{30.0f, far}, {10.0f, near}};
    raycaster->Raycast(pointer, results);
    EXPECT_FLOAT_EQ(s_Query.distance, 499.0f);
    EXPECT_EQ(s_Query.layerMask, 0x000F) << "culling mask and event mask";
    ASSERT_EQ(results->get_Count(), 3);
    EXPECT_EQ(results->get_Item(1).get_gameObject(), near) << "nearest first";
    EXPECT_EQ(results->get_Item(1).index, 1.0f);
    EXPECT_EQ(results->get_Item(2).get_gameObject(), far);
    EXPECT_EQ(pointer->get_worldPosition().x, 10.0f);

    auto* raycaster2D = NewObject("Camera 2D")->AddComponent<Physics2DRaycaster>();
    s_Query.hits = {{0.5f, near}, {0.25f, sprite}};
    results->Clear();
    raycaster2D->Raycast(pointer, results);
    ASSERT_EQ(results->get_Count(), 2);
    EXPECT_EQ(results->get_Item(0).get_gameObject(), near) << "in the query's order";
    EXPECT_EQ(results->get_Item(0).sortingLayer, 0) << "no sprite renderer";
    EXPECT_EQ(results->get_Item(0).sortingOrder, 0);
    SetPhysicsQueries(PhysicsQueries());
}

TEST_F(EventSystemTest, AReceiverThatStartsAnotherHierarchyWalkLeavesTheOuterOneItsChain)
{
    GameObject* outerParent = Receiver("Outer Parent")->get_gameObject();
    GameObject* outer = NewObject("Outer", outerParent);
    GameObject* innerParent = NewObject("Inner Parent");
    innerParent->AddComponent<DragReceiver>();
    GameObject* inner = NewObject("Inner", NewObject("Inner Middle", innerParent));
    PointerEventData* data = PointerEventData::New(nullptr);
    auto* nested = System::DelegateFromLambda<EventFunction<IPointerDownHandler>>(
        [inner](lintra::Object* handler, BaseEventData* eventData) {
            GameObject* reached = ExecuteEvents::ExecuteHierarchy(inner, eventData, ExecuteEvents::get_dropHandler());
            Trace().push_back("inner walk reached " + NameOrNone(reached));
            ExecuteEvents::ExecutePointerDown(handler, eventData);
        });
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(outer, data, nested), outerParent);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Inner Parent: drop", "inner walk reached Inner Parent", "Outer Parent: down"}));
}
// An overlay canvas on a 640 x 480 screen (its root not driven to the screen here, so its graphics
// are centred on the screen's corner): the graphics under the pointer in front-first order at
// distance 0 with no event camera; a graphic the canvas has not ordered yet (depth -1) and a
// pointer off the screen hit nothing.
TEST_F(EventSystemTest, AnOverlayCanvasesRaycasterHitsItsOrderedGraphicsFrontFirst)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    const int32_t width = screen.GetWidth(), height = screen.GetHeight();
    SetRenderingSize(640, 480);
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    auto* raycaster = canvas->get_gameObject()->AddComponent<KestoEngine::UI::GraphicRaycaster>();
    GameObject* back = NewGraphic<PlainGraphic>("Back", canvas->get_gameObject(), Vector2(200.0f, 200.0f))->get_gameObject();
    GameObject* front = NewGraphic<PlainGraphic>("Front", canvas->get_gameObject(), Vector2(100.0f, 100.0f))->get_gameObject();
    StepFrame();
    ScriptingObjectToCanvas(canvas)->PrepareBatches();
    NewGraphic<PlainGraphic>("Unordered", canvas->get_gameObject(), Vector2(300.0f, 300.0f));
    StepFrame();

    PointerEventData* pointer = PointerEventData::New(nullptr);
    auto* results = lintra::List<RaycastResult>::New();
    pointer->set_position(Vector2(30.0f, 30.0f));
    raycaster->Raycast(pointer, results);
    ASSERT_EQ(results->get_Count(), 2);
    EXPECT_EQ(results->get_Item(0).get_gameObject(), front);
    EXPECT_EQ(results->get_Item(1).get_gameObject(), back);
    EXPECT_EQ(results->get_Item(0).index, 0.0f);
    EXPECT_EQ(results->get_Item(1).index, 1.0f);
    EXPECT_EQ(results->get_Item(0).distance, 0.0f);
    EXPECT_GT(results->get_Item(0).depth, results->get_Item(1).depth);
    EXPECT_EQ(raycaster->get_eventCamera(), nullptr);

    results->Clear();
    pointer->set_position(Vector2(700.0f, 240.0f));
    raycaster->Raycast(pointer, results);
    EXPECT_EQ(results->get_Count(), 0) << "off the screen";
    SetRenderingSize(width, height);
}
// A world canvas ten units in front of its camera, the pointer in the middle of the camera's
// view: hit at its distance along the ray while it
// faces the camera; turned away, skipped unless reversed graphics count.
TEST_F(EventSystemTest, AWorldCanvasSeenFromBehindIsSkippedWhileReversedGraphicsAreIgnored)
{
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    const int32_t width = screen.GetWidth(), height = screen.GetHeight();
    SetRenderingSize(640, 480);
    auto* camera = lintra::As<KestoEngine::Camera>(NewObject("Camera")->AddComponent(Text("Camera")));
    ASSERT_NE(camera, nullptr);
    KestoEngine::Canvas* canvas = NewCanvas("World Canvas");
    ::Canvas* native = ScriptingObjectToCanvas(canvas);
    native->SetRenderMode(::Canvas::kWorldSpace);
    native->SetCamera(static_cast<::Camera*>(ScriptingObjectToObject(camera)));
    canvas->get_transform()->set_position(KestoEngine::Vector3(0.0f, 0.0f, 10.0f));
    auto* raycaster = canvas->get_gameObject()->AddComponent<KestoEngine::UI::GraphicRaycaster>();
    GameObject* panel = NewGraphic<PlainGraphic>("Panel", canvas->get_gameObject(), Vector2(4.0f, 4.0f))->get_gameObject();
    StepFrame();
    native->PrepareBatches();
    EXPECT_EQ(raycaster->get_eventCamera(), camera);
    // The middle of the camera's own view, whatever size it renders at.
    const KestoEngine::Vector3 middle = camera->WorldToScreenPoint(KestoEngine::Vector3(0.0f, 0.0f, 10.0f));
    PointerEventData* pointer = PointerEventData::New(nullptr);
    pointer->set_position(Vector2(middle.x, middle.y));
    auto* results = lintra::List<RaycastResult>::New();
    const struct
    {
        const char* what;
        float turn;
        bool ignoreReversed;
        int32_t hits;
    } cases[] = {{"facing the camera", 0.0f, true, 1},
                 {"turned away", 180.0f, true, 0},
                 {"turned away, reversed graphics counted", 180.0f, false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        canvas->get_transform()->set_rotation(KestoEngine::Quaternion::Euler(0.0f, c.turn, 0.0f));
        raycaster->set_ignoreReversedGraphics(c.ignoreReversed);
        results->Clear();
        raycaster->Raycast(pointer, results);
        ASSERT_EQ(results->get_Count(), c.hits);
        if (c.hits == 1)
        {
            EXPECT_EQ(results->get_Item(0).get_gameObject(), panel);
            EXPECT_NEAR(results->get_Item(0).distance, 10.0f - camera->get_nearClipPlane(), 1e-3f) << "the ray starts on the near plane";
        }
    }
    SetRenderingSize(width, height);
}
TEST_F(EventSystemTest, WithoutADragThresholdTheFirstMovementBeginsTheDrag)
{
    using KestoEngine::TouchPhase;
    for (const bool noThreshold : {false, true})
    {
        SCOPED_TRACE(noThreshold ? "no threshold" : "the 5-pixel threshold");
        GameObject* panel = NewObject("Panel");
        panel->AddComponent<DragReceiver>()->m_NoThreshold = noThreshold;
        EventSystem* system = TouchScene(Receiver("A", panel)->get_gameObject(), nullptr);
        TouchFrame(system, {MakeTouch(0, TouchPhase::Began, 50, 10)});
        ClearTrace();
        TouchFrame(system, {MakeTouch(0, TouchPhase::Moved, 51, 10)});
        const std::vector<std::string> dragging = {"Panel: begin drag", "A: up", "Panel: drag"};
        EXPECT_EQ(Trace(), noThreshold ? dragging : std::vector<std::string>());
        UISystemTest::TearDown();
        UISystemTest::SetUp();
    }
}

// A held direction with 4 actions a second over frames 0.04 s apart: one move at the press, then
// one on the first frame more than a quarter second after the last; with none a second, only the
// press moves.
TEST_F(EventSystemTest, AHeldDirectionRepeatsAtTheActionsPerSecond)
{
    constexpr double kStep = 0.04;
    for (const float actionsPerSecond : {4.0f, 0.0f})
    {
        SCOPED_TRACE(actionsPerSecond);
        GameObject* systemObject = NewObject("Event System");
        EventSystem* system = systemObject->AddComponent<EventSystem>();
        auto* module = systemObject->AddComponent<StandaloneInputModule>();
        module->set_allowActivationOnMobileDevice(true);
        module->set_inputActionsPerSecond(actionsPerSecond);
        GameObject* selected = NewObject("Selected");
        selected->AddComponent<MoveReceiver>();
        system->set_firstSelectedGameObject(selected);
        system->Update(); // the module becomes current and selects the first-selected object
        StepFrame(kStep);
        std::vector<float> moved;
        for (int frame = 0; frame < 20; ++frame)
        {
            s_Horizontal = 1.0f;
            s_HorizontalDown = frame == 0;
            ClearTrace();
            system->Update();
            if (Trace() == std::vector<std::string>{"Selected: move right"})
                moved.push_back(KestoEngine::Time::get_unscaledTime());
            StepFrame(kStep);
        }
        if (actionsPerSecond == 0.0f)
            EXPECT_EQ(moved.size(), 1u) << "only the press";
        else
        {
            ASSERT_EQ(moved.size(), 3u) << "the press and two repeats in 0.8 s";
            for (size_t i = 1; i < moved.size(); ++i)
            {
                EXPECT_GT(moved[i] - moved[i - 1], 0.25f - 1e-4f);
                EXPECT_LT(moved[i] - moved[i - 1], 0.25f + kStep + 1e-4f);
            }
        }
        s_Horizontal = 0.0f;
        s_HorizontalDown = false;
        UISystemTest::TearDown();
        UISystemTest::SetUp();
    }
}
} // namespace UISystemTests
