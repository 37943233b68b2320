#include "Runtime/Renderers/TrailRenderer.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(TrailRenderer)

namespace
{
// Due at once: the delayed destruction runs at its next pass.
constexpr float kDestroyAtOnce = -100.0f;

void InitializeTrailRendererClass()
{
    if (GetMessageHandlerTable() != nullptr)
        TrailRenderer::RegisterMessageHandlers();
}

float CurrentTime()
{
    const TimeManager* time = GetTimeManagerIfExists();
    return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
}

void Widen(StripBounds& bounds, float by)
{
    bounds.min = bounds.min - Vector3f(by, by, by);
    bounds.max = bounds.max + Vector3f(by, by, by);
}

bool SameBox(const StripBounds& a, const StripBounds& b)
{
    return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x &&
           a.max.y == b.max.y && a.max.z == b.max.z;
}
} // namespace

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode)
{
}

void TrailRenderer::RegisterClassCallbacks()
{
    ClassRegistration<TrailRenderer>::RegisterClassCallbacks(&InitializeTrailRendererClass);
}

void TrailRenderer::RegisterMessageHandlers()
{
    RegisterMessageHandler(
        kClassID, kOnTransformChanged,
        [](Object* receiver, int32_t, const MessagePayload&) {
            static_cast<TrailRenderer*>(receiver)->HandleTransformChanged();
        },
        kOnTransformChanged.parameterKind);
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    for (int i = 0; i < TrailGradient::kKeyCount - 1; ++i)
        m_Colors.keys[i] = ColorRGBA(255, 255, 255, 255);
    m_Colors.keys[TrailGradient::kKeyCount - 1] = ColorRGBA(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_Moved = true;
    m_Points.clear();
    m_PointTimes.clear();
}

void TrailRenderer::SetWidths(float startWidth, float endWidth)
{
    m_Parameters.startWidth = startWidth;
    m_Parameters.endWidth = endWidth;
}

void TrailRenderer::HandleTransformChanged()
{
    SetTransformDirty();
    m_Moved = true;
}

void TrailRenderer::QueuedUpdate()
{
    Renderer::QueuedUpdate();
    const float now = CurrentTime();
    while (!m_PointTimes.empty() && now > m_PointTimes.back() + m_Time)
    {
        m_PointTimes.pop_back();
        m_Points.pop_back();
    }
    if (m_Moved)
    {
        if (Transform* transform = GetTransformForRendering())
        {
            const Vector3f position = transform->GetPosition();
            const float minimum = m_MinVertexDistance * m_MinVertexDistance;
            if (m_Points.empty() || SqrMagnitude(position - m_Points.front()) > minimum)
            {
                m_Points.push_front(position);
                m_PointTimes.push_front(now);
            }
            const float half = std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f;
            StripBounds grown;
            grown.Grow(m_Points.front());
            Widen(grown, half);
            m_StoredBounds.Grow(grown.min);
            m_StoredBounds.Grow(grown.max);
            MarkBoundsDirty();
        }
    }
    if (m_Points.size() > 1)
        m_HadTrail = true;
    else if (m_Autodestruct && m_HadTrail && IsPlayMode())
    {
        if (GameObject* gameObject = GetGameObject())
            DestroyObjectDelayed(gameObject, kDestroyAtOnce);
    }
    SetUpdateQueued(true);
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    m_TransformType = transform->CalculateWorldMatrix(m_WorldMatrix);
    m_InverseScale = 1.0f;
    m_WorldAABB = AABB((m_StoredBounds.min + m_StoredBounds.max) * 0.5f, (m_StoredBounds.max - m_StoredBounds.min) * 0.5f);
    m_LocalAABB = InverseTransformAABBRotTrans(m_WorldAABB, transform->GetPosition(), transform->GetRotation());
}

void TrailRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    const size_t count = m_Points.size();
    if (count < 2 || !HasCameraRegistry())
        return;
    const Camera* camera = GetCameraRegistry().GetCurrentCamera();
    Transform* transform = GetTransformForRendering();
    if (camera == nullptr || transform == nullptr)
        return;
    StripPointBuffer<kStackPoints> points(count);
    std::copy(m_Points.begin(), m_Points.end(), points.Get());
    // The trail always starts exactly at the object.
    points.Get()[0] = transform->GetPosition();
    StripBounds accumulated;
    m_Parameters.bounds = &accumulated;
    m_Parameters.gradient = &m_Colors;
    const bool drawn = DrawCameraFacingStrip(m_Parameters, points.Get(), static_cast<int>(count), *camera,
                                             GetCustomProperties(), channels);
    m_Parameters.bounds = nullptr;
    if (!drawn)
        return;
    Widen(accumulated, std::max(m_Parameters.startWidth, m_Parameters.endWidth) * 0.5f);
    if (!SameBox(accumulated, m_StoredBounds))
    {
        m_StoredBounds = accumulated;
        MarkBoundsDirty();
    }
}
