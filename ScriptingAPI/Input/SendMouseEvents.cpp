#include "ScriptingAPI/Input/SendMouseEvents.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cmath>
#include <limits>

namespace KestoEngine
{
using HitInfo = SendMouseEvents::HitInfo;

// clang-format off
LINTRA_STRUCT(HitInfo, "KestoEngine.dll", "KestoEngine", "SendMouseEvents/HitInfo", lintra::kClassNotPublic)
    LINTRA_FIELD(target, lintra::kFieldPublic)
    LINTRA_FIELD(camera, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(SendMouseEvents, "KestoEngine.dll", "KestoEngine", "SendMouseEvents", lintra::Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_LITERAL(m_HitIndexGUI, int32_t, lintra::kFieldPrivate)
    LINTRA_LITERAL(m_HitIndexPhysics3D, int32_t, lintra::kFieldPrivate)
    LINTRA_LITERAL(m_HitIndexPhysics2D, int32_t, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(m_LastHit, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(m_MouseDownHit, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(m_CurrentHit, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(m_Cameras, lintra::kFieldPrivate)
    LINTRA_CCTOR(StaticConstructor)
    LINTRA_METHOD(DoSendMouseEvents, lintra::kMethodPrivate)
    LINTRA_METHOD(SendEvents, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

lintra::ArrayOf<HitInfo>* SendMouseEvents::m_LastHit = nullptr;
lintra::ArrayOf<HitInfo>* SendMouseEvents::m_MouseDownHit = nullptr;
lintra::ArrayOf<HitInfo>* SendMouseEvents::m_CurrentHit = nullptr;
lintra::ArrayOf<Camera*>* SendMouseEvents::m_Cameras = nullptr;

void LinkSendMouseEventsClasses()
{
}

namespace
{
bool NoHit(const Ray&, float, int32_t, MouseRayHit&)
{
    return false;
}

MouseRayQuery s_Query3D = &NoHit;
MouseRayQuery s_Query2D = &NoHit;

// Layer 2 ("Ignore Raycast") is never hit by the pointer.
constexpr int32_t kIgnoreRaycastLayerBit = 1 << 2;

// The message names, made once: the dispatch runs every frame and allocates nothing.
struct MessageNames
{
    lintra::String* onMouseDown;
    lintra::String* onMouseUp;
    lintra::String* onMouseUpAsButton;
    lintra::String* onMouseDrag;
    lintra::String* onMouseEnter;
    lintra::String* onMouseOver;
    lintra::String* onMouseExit;
};
// In the program's static data, which the collector scans.
MessageNames s_Names;

const MessageNames& Names()
{
    if (s_Names.onMouseDown == nullptr)
    {
        s_Names.onMouseUp = System::StringMembers::FromUTF8("OnMouseUp");
        s_Names.onMouseUpAsButton = System::StringMembers::FromUTF8("OnMouseUpAsButton");
        s_Names.onMouseDrag = System::StringMembers::FromUTF8("OnMouseDrag");
        s_Names.onMouseEnter = System::StringMembers::FromUTF8("OnMouseEnter");
        s_Names.onMouseOver = System::StringMembers::FromUTF8("OnMouseOver");
        s_Names.onMouseExit = System::StringMembers::FromUTF8("OnMouseExit");
        s_Names.onMouseDown = System::StringMembers::FromUTF8("OnMouseDown");
    }
    return s_Names;
}

HitInfo HitOf(const MouseRayHit& hit, Camera* camera)
{
    return HitInfo{hit.rigidbody != nullptr ? hit.rigidbody : hit.collider, camera};
}

void EnsureState()
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<SendMouseEvents>());
}
} // namespace

void SetMouseRayQuery3D(MouseRayQuery query)
{
    s_Query3D = query != nullptr ? query : &NoHit;
}

void SetMouseRayQuery2D(MouseRayQuery query)
{
    s_Query2D = query != nullptr ? query : &NoHit;
}

bool IsMouseRayQuery2DInstalled()
{
    return s_Query2D != &NoHit;
}

void HitInfo::SendMessage(lintra::String* name)
{
    target->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
}

bool HitInfo::Compare(HitInfo lhs, HitInfo rhs)
{
    return KestoEngine::Object::op_Equality(lhs.target, rhs.target) && KestoEngine::Object::op_Equality(lhs.camera, rhs.camera);
}

bool HitInfo::op_Implicit(HitInfo exists)
{
    return KestoEngine::Object::op_Implicit(exists.target) && KestoEngine::Object::op_Implicit(exists.camera);
}

void SendMouseEvents::StaticConstructor()
{
    m_LastHit = lintra::NewArrayOf<HitInfo>(lintra::ClassOf<HitInfo>(), kChannelCount);
    m_MouseDownHit = lintra::NewArrayOf<HitInfo>(lintra::ClassOf<HitInfo>(), kChannelCount);
    m_CurrentHit = lintra::NewArrayOf<HitInfo>(lintra::ClassOf<HitInfo>(), kChannelCount);
}

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
{
    EnsureState();
    const Vector3 mousePosition = Input::get_mousePosition();
    const int32_t cameraCount = Camera::get_allCamerasCount();
    if (m_Cameras == nullptr || m_Cameras->Length() != cameraCount)
        m_Cameras = lintra::NewArrayOf<Camera*>(lintra::ClassOf<Camera*>(), cameraCount);
    const int32_t written = Camera::GetAllCameras(m_Cameras);
    for (int32_t i = 0; i < kChannelCount; ++i)
        m_CurrentHit->Elements()[i] = HitInfo{};

    if (mouseUsed == 0)
    {
        for (int32_t c = 0; c < written && c < m_Cameras->Length(); ++c)
        {
            Camera* camera = m_Cameras->Elements()[c];
            if (!KestoEngine::Object::op_Implicit(camera) || (skipRTCameras != 0 && KestoEngine::Object::op_Implicit(camera->get_targetTexture())))
                continue;
            if (!camera->get_pixelRect().Contains(mousePosition))
                continue;

            if (GUILayer* layer = camera->GetComponent<GUILayer>(); KestoEngine::Object::op_Implicit(layer))
            {
                GUIElement* element = layer->HitTest(mousePosition);
                m_CurrentHit->Elements()[m_HitIndexGUI] =
                    KestoEngine::Object::op_Implicit(element) ? HitInfo{element->get_gameObject(), camera} : HitInfo{};
            }

            const int32_t eventMask = camera->get_eventMask();
            if (eventMask == 0)
                continue;
            const Ray ray = camera->ScreenPointToRay(mousePosition);
            const float directionZ = ray.get_direction().z;
            const float distance = Mathf::Approximately(0.0f, directionZ)
                                       ? std::numeric_limits<float>::infinity()
                                       : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / directionZ);
            const int32_t mask = camera->get_cullingMask() & eventMask & ~kIgnoreRaycastLayerBit;
            const CameraClearFlags clearFlags = camera->get_clearFlags();
            // Only a camera that paints over everything below it hides their hits when it misses.
            const bool clears = clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor;

            MouseRayHit hit3D{};
            if (s_Query3D(ray, distance + 1.0f, mask, hit3D))
                m_CurrentHit->Elements()[m_HitIndexPhysics3D] = HitOf(hit3D, camera);
            else if (clears)
                m_CurrentHit->Elements()[m_HitIndexPhysics3D] = HitInfo{};

            MouseRayHit hit2D{};
            if (s_Query2D(ray, distance, mask, hit2D))
                m_CurrentHit->Elements()[m_HitIndexPhysics2D] = HitOf(hit2D, camera);
            else if (clears)
                m_CurrentHit->Elements()[m_HitIndexPhysics2D] = HitInfo{};
        }
    }
    for (int32_t i = 0; i < kChannelCount; ++i)
        SendEvents(i, m_CurrentHit->Elements()[i]);
}

void SendMouseEvents::SendEvents(int32_t i, HitInfo hit)
{
    EnsureState();
    const MessageNames& names = Names();
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    HitInfo& pressed = m_MouseDownHit->At(i);
    if (down)
    {
        if (HitInfo::op_Implicit(hit))
        {
            pressed = hit;
            pressed.SendMessage(names.onMouseDown);
        }
    }
    else if (!held)
    {
        if (HitInfo::op_Implicit(pressed))
        {
            if (HitInfo::Compare(hit, pressed))
                pressed.SendMessage(names.onMouseUpAsButton);
            pressed.SendMessage(names.onMouseUp);
            pressed = HitInfo{};
        }
    }
    else if (HitInfo::op_Implicit(pressed))
        pressed.SendMessage(names.onMouseDrag);

    // A message handler may have destroyed what the last hit names; presence is asked anew.
    HitInfo& last = m_LastHit->At(i);
    if (HitInfo::Compare(hit, last))
    {
        if (HitInfo::op_Implicit(hit))
            hit.SendMessage(names.onMouseOver);
    }
    else
    {
        if (HitInfo::op_Implicit(last))
            last.SendMessage(names.onMouseExit);
        if (HitInfo::op_Implicit(hit))
        {
            hit.SendMessage(names.onMouseEnter);
            hit.SendMessage(names.onMouseOver);
        }
    }
    m_LastHit->At(i) = hit;
}
} // namespace KestoEngine
