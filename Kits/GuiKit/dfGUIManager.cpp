#include "Kits/GuiKit/dfGUIManager.h"

#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

// clang-format off
LINTRA_CLASS(dfGUIManager, "Assembly-CSharp.dll", "", "dfGUIManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

using KestoEngine::Vector2;

namespace
{
// The phone's portrait screen the game's layouts are made for.
constexpr int32_t kDefaultFixedWidth = 640;
constexpr int32_t kDefaultFixedHeight = 960;
// The scripted input and the host know fingers 0 to 31.
constexpr int32_t kFingers = 32;

void SendMouseEvent(const char* message, const char* eventName, dfControl* control, dfMouseEventArgs* args)
{
    lintra::ClassInfo* controlClass = &lintra::ClassStorage<dfControl>();
    lintra::ClassInfo* argsClass = &lintra::ClassStorage<dfMouseEventArgs>();
    SendGuiMessage(control->get_gameObject(), message, controlClass, control, argsClass, args);
    if (KestoEngine::Object::op_Implicit(control))
        RaiseBoundEvent(control, eventName, controlClass, control, argsClass, args);
}
} // namespace

void dfGUIManager::ctor()
{
    MonoBehaviour::ctor();
    fixedWidth = kDefaultFixedWidth;
    fixedHeight = kDefaultFixedHeight;
}

int32_t dfGUIManager::get_FixedWidth()
{
    return fixedWidth;
}

void dfGUIManager::set_FixedWidth(int32_t value)
{
    fixedWidth = value < 1 ? 1 : value;
}

int32_t dfGUIManager::get_FixedHeight()
{
    return fixedHeight;
}

void dfGUIManager::set_FixedHeight(int32_t value)
{
    fixedHeight = value < 1 ? 1 : value;
}

Vector2 dfGUIManager::GetScreenSize()
{
    return Vector2(static_cast<float>(fixedWidth), static_cast<float>(fixedHeight));
}

float dfGUIManager::PixelsToUnits()
{
    // A scene may hold a zero height; keep positions finite.
    return 2.0f / static_cast<float>(fixedHeight < 1 ? 1 : fixedHeight);
}

lintra::List<dfControl*>* dfGUIManager::GetRenderOrder()
{
    LINTRA_FRAME_AT(&dfGUIManager::GetRenderOrder, "dfGUIManager.cs", 90);
    if (renderOrder == nullptr)
    {
        renderOrder = lintra::List<dfControl*>::New();
        walkStack = lintra::List<KestoEngine::Transform*>::New();
        walkKeys = lintra::List<int32_t>::New();
        walkControls = lintra::List<dfControl*>::New();
    }
    renderOrder->Clear();
    walkStack->Clear();
    walkKeys->Clear();
    walkControls->Clear();
    // A stack whose top is the next object in order: each object's children are pushed so that
    // the lowest z-order (then the first child) is on top.
    auto pushChildren = [this](KestoEngine::Transform* parent) {
        const int32_t first = walkStack->get_Count();
        const int32_t count = parent->get_childCount();
        for (int32_t i = 0; i < count; ++i)
        {
            KestoEngine::Transform* child = parent->GetChild(i);
            dfControl* control = child->GetComponent<dfControl>();
            const int32_t key = control != nullptr ? control->zindex : 0;
            walkStack->Add(child);
            walkKeys->Add(key);
            walkControls->Add(control);
            for (int32_t j = walkStack->get_Count() - 1; j > first && walkKeys->get_Item(j - 1) <= walkKeys->get_Item(j); --j)
            {
                KestoEngine::Transform* swapped = walkStack->get_Item(j - 1);
                const int32_t swappedKey = walkKeys->get_Item(j - 1);
                dfControl* swappedControl = walkControls->get_Item(j - 1);
                walkStack->set_Item(j - 1, walkStack->get_Item(j));
                walkKeys->set_Item(j - 1, walkKeys->get_Item(j));
                walkControls->set_Item(j - 1, walkControls->get_Item(j));
                walkStack->set_Item(j, swapped);
                walkKeys->set_Item(j, swappedKey);
                walkControls->set_Item(j, swappedControl);
            }
        }
    };
    pushChildren(get_transform());
    while (walkStack->get_Count() > 0)
    {
        const int32_t top = walkStack->get_Count() - 1;
        KestoEngine::Transform* next = walkStack->get_Item(top);
        dfControl* control = walkControls->get_Item(top);
        walkStack->RemoveAt(top);
        walkKeys->RemoveAt(top);
        walkControls->RemoveAt(top);
        if (!next->get_gameObject()->get_activeSelf())
            continue;
        if (control != nullptr)
            renderOrder->Add(control);
        pushChildren(next);
    }
    return renderOrder;
}

dfControl* dfGUIManager::HitTest(Vector2 point)
{
    if (renderOrder == nullptr)
        GetRenderOrder();
    // Every control in the order is under this manager: its corner is read from its transform
    // without looking for the manager again.
    const KestoEngine::Vector3 origin = get_transform()->get_position();
    const float pixel = PixelsToUnits();
    for (int32_t i = renderOrder->get_Count() - 1; i >= 0; --i)
    {
        dfControl* control = renderOrder->get_Item(i);
        if (!KestoEngine::Object::op_Implicit(control) || !control->isInteractive)
            continue;
        const KestoEngine::Vector3 corner = (control->get_transform()->get_position() - origin) / pixel;
        if (RectangleContains(corner, control->size, point) && control->get_enabled() && control->GetIsVisibleInHierarchy())
            return control;
    }
    return nullptr;
}

Vector2 dfGUIManager::ScreenToGui(Vector2 screen)
{
    const Vector2 gui = GetScreenSize();
    const int32_t width = KestoEngine::Screen::get_width();
    const int32_t height = KestoEngine::Screen::get_height();
    const float scaleX = width > 0 ? gui.x / static_cast<float>(width) : 1.0f;
    const float scaleY = height > 0 ? gui.y / static_cast<float>(height) : 1.0f;
    return Vector2(screen.x * scaleX - 0.5f * gui.x, screen.y * scaleY - 0.5f * gui.y);
}

void dfGUIManager::ProcessInput()
{
    LINTRA_FRAME_AT(&dfGUIManager::ProcessInput, "dfGUIManager.cs", 160);
    const int32_t count = KestoEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const KestoEngine::Touch touch = KestoEngine::Input::GetTouch(i);
        const Vector2 point = ScreenToGui(touch.get_position());
        switch (touch.get_phase())
        {
        case KestoEngine::TouchPhase::Began: Press(touch.get_fingerId(), point); break;
        case KestoEngine::TouchPhase::Ended: Release(touch.get_fingerId(), point); break;
        case KestoEngine::TouchPhase::Canceled: Cancel(touch.get_fingerId()); break;
        default: break;
        }
    }
}

void dfGUIManager::Update()
{
    GetRenderOrder();
    ProcessInput();
}

void dfGUIManager::Press(int32_t fingerId, Vector2 point)
{
    // Of two managers (a scene and an overlay scene's), only an active one takes input.
    if (fingerId < 0 || fingerId >= kFingers || !get_isActiveAndEnabled())
        return;
    if (pressed == nullptr)
    {
        pressed = lintra::NewArrayOf<dfControl*>(lintra::ClassOf<dfControl*>(), kFingers);
        eventArgs = dfMouseEventArgs::New(nullptr);
    }
    dfControl* control = HitTest(point);
    pressed->Elements()[fingerId] = control;
    if (control == nullptr)
        return;
    eventArgs->Source = control;
    eventArgs->Position = point;
    eventArgs->FingerId = fingerId;
    eventArgs->Used = false;
    SendMouseEvent("OnMouseDown", "MouseDown", control, eventArgs);
}

void dfGUIManager::Release(int32_t fingerId, Vector2 point)
{
    if (pressed == nullptr || fingerId < 0 || fingerId >= kFingers)
        return;
    dfControl* control = pressed->Elements()[fingerId];
    pressed->Elements()[fingerId] = nullptr;
    if (!KestoEngine::Object::op_Implicit(control))
        return;
    eventArgs->Source = control;
    eventArgs->Position = point;
    eventArgs->FingerId = fingerId;
    eventArgs->Used = false;
    SendMouseEvent("OnMouseUp", "MouseUp", control, eventArgs);
    // A click needs the release inside the pressed control, which must still take input.
    if (KestoEngine::Object::op_Implicit(control) && control->isInteractive && control->HitTest(point) &&
        control->GetIsVisibleInHierarchy())
        control->RaiseClick(eventArgs);
}

void dfGUIManager::Cancel(int32_t fingerId)
{
    if (pressed != nullptr && fingerId >= 0 && fingerId < kFingers)
        pressed->Elements()[fingerId] = nullptr;
}

void LinkGUIManagerClasses()
{
}
