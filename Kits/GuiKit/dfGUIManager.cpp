#include "Kits/GuiKit/dfGUIManager.h"

#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfGUIBatch.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Touch.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <algorithm>

// clang-format off
LINTRA_CLASS(dfGUIManager, "Assembly-CSharp.dll", "", "dfGUIManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(dfGUICamera, "Assembly-CSharp.dll", "", "dfGUICamera", KestoEngine::MonoBehaviour, lintra::kClassPublic)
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
// Whole quads under the 16-bit index range.
constexpr int32_t kMaxBatchQuads = 65532 / 4;
// The GUI camera stands back from the GUI's plane, looking at it along +z.
constexpr float kCameraDistance = 10.0f;

void SetLayerInHierarchy(KestoEngine::Transform* transform, int32_t layer)
{
    KestoEngine::GameObject* object = transform->get_gameObject();
    if (object->get_layer() != layer)
        object->set_layer(layer);
    const int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i)
        SetLayerInHierarchy(transform->GetChild(i), layer);
}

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

Vector2 dfGUIManager::GuiToScreen(Vector2 point)
{
    const Vector2 gui = GetScreenSize();
    const float width = static_cast<float>(KestoEngine::Screen::get_width());
    const float height = static_cast<float>(KestoEngine::Screen::get_height());
    const float scaleX = gui.x > 0.0f && width > 0.0f ? width / gui.x : 1.0f;
    const float scaleY = gui.y > 0.0f && height > 0.0f ? height / gui.y : 1.0f;
    return Vector2((point.x + 0.5f * gui.x) * scaleX, (point.y + 0.5f * gui.y) * scaleY);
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

void dfGUIManager::LateUpdate()
{
    UpdateRenderBatches();
}

void dfGUIManager::OnDestroy()
{
    if (batches == nullptr)
        return;
    for (int32_t b = 0; b < batches->get_Count(); ++b)
    {
        dfGUIBatch* batch = batches->get_Item(b);
        if (KestoEngine::Object::op_Implicit(batch->Mesh))
            KestoEngine::Object::Destroy(batch->Mesh);
        batch->Mesh = nullptr;
    }
    batchCount = 0;
}

void dfGUIManager::UpdateRenderBatches()
{
    LINTRA_FRAME_AT(&dfGUIManager::UpdateRenderBatches, "dfGUIManager.cs", 400);
    if (parts == nullptr)
    {
        parts = dfGUIBatchParts::New();
        batches = lintra::List<dfGUIBatch*>::New();
        batchMaterials = lintra::List<KestoEngine::Material*>::New();
        batchFirstParts = lintra::List<int32_t>::New();
        batchPartCounts = lintra::List<int32_t>::New();
    }
    parts->Clear();
    batchMaterials->Clear();
    batchFirstParts->Clear();
    batchPartCounts->Clear();
    rebuiltControlCount = 0;
    rebuiltBatchCount = 0;

    lintra::List<dfControl*>* order = GetRenderOrder();
    const float pixel = PixelsToUnits();
    const KestoEngine::Matrix4x4 pixelScale = KestoEngine::Matrix4x4::Scale(KestoEngine::Vector3(pixel, pixel, pixel));
    KestoEngine::Material* currentMaterial = nullptr;
    int32_t currentQuads = 0;
    const int32_t controls = order->get_Count();
    for (int32_t c = 0; c < controls; ++c)
    {
        dfControl* control = order->get_Item(c);
        if (!KestoEngine::Object::op_Implicit(control) || !control->get_enabled() || !control->GetIsVisibleInHierarchy())
            continue;
        if (control->UpdateRenderData())
        {
            rebuiltControlCount += 1;
            // Controls added after the camera join the kit's layer.
            KestoEngine::GameObject* object = control->get_gameObject();
            if (renderCamera != nullptr && object->get_layer() != kGuiKitLayer)
                object->set_layer(kGuiKitLayer);
        }
        const KestoEngine::Matrix4x4 matrix = control->get_transform()->get_localToWorldMatrix() * pixelScale;
        for (dfRenderData* data : {control->GetRenderData(), control->GetTextRenderData()})
        {
            if (data == nullptr || !KestoEngine::Object::op_Implicit(data->Material))
                continue;
            const int32_t quads = data->get_QuadCount();
            // A part too large for one batch continues in the next.
            for (int32_t first = 0; first < quads;)
            {
                if (data->Material != currentMaterial || currentQuads == kMaxBatchQuads)
                {
                    batchMaterials->Add(data->Material);
                    batchFirstParts->Add(parts->data->get_Count());
                    batchPartCounts->Add(0);
                    currentMaterial = data->Material;
                    currentQuads = 0;
                }
                const int32_t taken = std::min(quads - first, kMaxBatchQuads - currentQuads);
                parts->Add(data, control->get_RenderVersion(), first, taken, matrix);
                const int32_t last = batchPartCounts->get_Count() - 1;
                batchPartCounts->set_Item(last, batchPartCounts->get_Item(last) + 1);
                currentQuads += taken;
                first += taken;
            }
        }
    }
    batchCount = batchMaterials->get_Count();
    for (int32_t b = 0; b < batchCount; ++b)
    {
        if (b == batches->get_Count())
            batches->Add(dfGUIBatch::New());
        if (UpdateGuiBatch(batches->get_Item(b), batchMaterials->get_Item(b), parts, batchFirstParts->get_Item(b),
                           batchPartCounts->get_Item(b)))
            rebuiltBatchCount += 1;
    }
}

int32_t dfGUIManager::get_BatchCount()
{
    return batchCount;
}

dfGUIBatch* dfGUIManager::GetBatch(int32_t index)
{
    return index >= 0 && index < batchCount ? batches->get_Item(index) : nullptr;
}

int32_t dfGUIManager::get_RebuiltBatchCount()
{
    return rebuiltBatchCount;
}

int32_t dfGUIManager::get_RebuiltControlCount()
{
    return rebuiltControlCount;
}

void dfGUIManager::RenderBatches()
{
    LINTRA_FRAME_AT(&dfGUIManager::RenderBatches, "dfGUIManager.cs", 500);
    const KestoEngine::Matrix4x4 identity = KestoEngine::Matrix4x4::get_identity();
    for (int32_t b = 0; b < batchCount; ++b)
    {
        dfGUIBatch* batch = batches->get_Item(b);
        // The material is read now: a texture swapped since the batch was built draws at once.
        if (!KestoEngine::Object::op_Implicit(batch->Material) || batch->Mesh == nullptr || !batch->Material->SetPass(0))
            continue;
        KestoEngine::Graphics::DrawMeshNow(batch->Mesh, identity);
    }
}

KestoEngine::Camera* dfGUIManager::SetupCamera()
{
    LINTRA_FRAME_AT(&dfGUIManager::SetupCamera, "dfGUIManager.cs", 560);
    if (KestoEngine::Object::op_Implicit(renderCamera))
        return renderCamera;
    // Above every scene camera, which stop seeing the kit's layer.
    float depth = 0.0f;
    lintra::ArrayOf<KestoEngine::Camera*>* cameras = KestoEngine::Camera::get_allCameras();
    for (int32_t i = 0; cameras != nullptr && i < cameras->Length(); ++i)
    {
        KestoEngine::Camera* scene = cameras->Elements()[i];
        if (!KestoEngine::Object::op_Implicit(scene))
            continue;
        depth = std::max(depth, scene->get_depth() + 1.0f);
        scene->set_cullingMask(scene->get_cullingMask() & ~(1 << kGuiKitLayer));
    }
    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8("GUI Camera"));
    holder->get_transform()->SetParent(get_transform(), false);
    holder->get_transform()->set_localPosition(KestoEngine::Vector3(0.0f, 0.0f, -kCameraDistance));
    KestoEngine::Camera* camera = holder->AddComponent<KestoEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(1.0f);
    camera->set_nearClipPlane(0.01f);
    camera->set_farClipPlane(2.0f * kCameraDistance);
    camera->set_clearFlags(KestoEngine::CameraClearFlags::Depth);
    camera->set_cullingMask(1 << kGuiKitLayer);
    // The whole GUI stretched over the screen, as touches are scaled to it.
    const float halfWidth = static_cast<float>(fixedWidth) / static_cast<float>(fixedHeight < 1 ? 1 : fixedHeight);
    camera->set_projectionMatrix(KestoEngine::Matrix4x4::Ortho(-halfWidth, halfWidth, -1.0f, 1.0f, 0.01f, 2.0f * kCameraDistance));
    camera->set_depth(depth);
    holder->AddComponent<dfGUICamera>()->manager = this;
    renderCamera = camera;
    SetLayerInHierarchy(get_transform(), kGuiKitLayer);
    return camera;
}

bool dfGUIManager::IsPressed(dfControl* control)
{
    if (pressed == nullptr || control == nullptr)
        return false;
    for (int32_t i = 0; i < kFingers; ++i)
    {
        if (pressed->Elements()[i] == control)
            return true;
    }
    return false;
}

void dfGUICamera::OnPostRender()
{
    if (KestoEngine::Object::op_Implicit(manager))
        manager->RenderBatches();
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
    // Pressed buttons show their pressed sprite.
    control->Invalidate();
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
    control->Invalidate();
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
    if (pressed == nullptr || fingerId < 0 || fingerId >= kFingers)
        return;
    if (dfControl* control = pressed->Elements()[fingerId]; KestoEngine::Object::op_Implicit(control))
        control->Invalidate();
    pressed->Elements()[fingerId] = nullptr;
}

void LinkGUIManagerClasses()
{
}
