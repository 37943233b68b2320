#include "Classes/KestoPlayerScriptWorld.h"

#include "Modules/Physics/Collider.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelActivation.h"
#include "Runtime/Renderers/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <mutex>

namespace
{
KestoGuiTapPointFinder s_GuiFinder = nullptr;

// Printing may happen on any thread (the loading thread logs too): the text looked for and
// whether it came are guarded.
std::mutex s_WatchMutex;
std::string s_WatchedText;
std::atomic<bool> s_WatchedTextSeen{false};

void WatchConsole(ConsoleLevel, const char* text)
{
    if (s_WatchedTextSeen.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(s_WatchMutex);
    if (!s_WatchedText.empty() && std::string_view(text).find(s_WatchedText) != std::string_view::npos)
        s_WatchedTextSeen.store(true);
}

// Grows the rectangle by one world point's place on the screen; false behind the camera.
bool AddScreenPoint(const Camera& camera, const Vector3f& point, float& left, float& bottom, float& right, float& top)
{
    bool ok = true;
    const Vector3f screen = camera.WorldToScreenPoint(point, &ok);
    if (!ok || screen.z < 0.0f)
        return false;
    left = std::min(left, screen.x);
    right = std::max(right, screen.x);
    bottom = std::min(bottom, screen.y);
    top = std::max(top, screen.y);
    return true;
}

void Enclose(const Vector3f& otherLow, const Vector3f& otherHigh, bool& found, Vector3f& low, Vector3f& high)
{
    low = found ? Vector3f(std::min(low.x, otherLow.x), std::min(low.y, otherLow.y), std::min(low.z, otherLow.z))
                : otherLow;
    high = found ? Vector3f(std::max(high.x, otherHigh.x), std::max(high.y, otherHigh.y),
                            std::max(high.z, otherHigh.z))
                 : otherHigh;
    found = true;
}

// What the object and the objects below it take up: their renderers' and colliders' bounds;
// false when they have none.
bool ObjectBounds(Transform& transform, Vector3f& low, Vector3f& high)
{
    bool found = false;
    GameObject* object = transform.GetGameObject();
    if (object != nullptr && object->IsActiveInHierarchy())
    {
        if (auto* renderer = dynamic_cast<Renderer*>(object->FindComponentDerivedFrom(Renderer::kClassID)))
        {
            const AABB& bounds = renderer->GetWorldAABB();
            Enclose(bounds.GetMin(), bounds.GetMax(), found, low, high);
        }
        if (auto* collider = dynamic_cast<Collider*>(object->FindComponentDerivedFrom(Collider::kClassID)))
        {
            const AABB bounds = collider->GetBounds();
            Enclose(bounds.GetMin(), bounds.GetMax(), found, low, high);
        }
    }
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
    {
        Vector3f childLow;
        Vector3f childHigh;
        Transform* child = transform.ChildAt(i);
        if (child != nullptr && ObjectBounds(*child, childLow, childHigh))
            Enclose(childLow, childHigh, found, low, high);
    }
    return found;
}
} // namespace

void SetKestoGuiTapPointFinder(KestoGuiTapPointFinder finder)
{
    s_GuiFinder = finder;
}

bool FindKestoObjectTapPoint(const std::string& path, float& x, float& y)
{
    Transform* transform = FindGameObjectByPath(path.c_str());
    Camera* camera = FindMainCamera();
    if (transform == nullptr || camera == nullptr)
        return false;
    Vector3f low = transform->GetPosition();
    Vector3f high = low;
    ObjectBounds(*transform, low, high);
    float left = FLT_MAX;
    float bottom = FLT_MAX;
    float right = -FLT_MAX;
    float top = -FLT_MAX;
    bool seen = false;
    for (int corner = 0; corner < 8; ++corner)
        seen = AddScreenPoint(*camera,
                              Vector3f((corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                                       (corner & 4) != 0 ? high.z : low.z),
                              left, bottom, right, top) ||
               seen;
    if (!seen)
        return false;
    x = 0.5f * (left + right);
    y = 0.5f * (bottom + top);
    return true;
}

KestoPlayerScriptWorld::~KestoPlayerScriptWorld()
{
    if (m_Watching)
        SetConsoleObserver(nullptr);
}

std::string KestoPlayerScriptWorld::LoadedScene()
{
    return GetLoadedLevelName();
}

void KestoPlayerScriptWorld::WatchLog(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(s_WatchMutex);
        s_WatchedText = text;
        s_WatchedTextSeen.store(false);
    }
    if (!m_Watching)
        SetConsoleObserver(&WatchConsole);
    m_Watching = true;
}

bool KestoPlayerScriptWorld::LogLineSeen()
{
    return s_WatchedTextSeen.load();
}

bool KestoPlayerScriptWorld::FindTapPoint(const std::string& path, float& x, float& y)
{
    if (s_GuiFinder != nullptr && s_GuiFinder(path, x, y))
        return true;
    return FindKestoObjectTapPoint(path, x, y);
}
