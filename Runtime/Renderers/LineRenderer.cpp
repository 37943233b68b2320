#include "Runtime/Renderers/LineRenderer.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(LineRenderer)

namespace
{
void InitializeLineRendererClass()
{
    RegisterRenamedFieldsOfClass(LineRenderer::kClassName);
}

AABB BoxOfPoints(const std::vector<Vector3f>& points)
{
    if (points.empty())
        return AABB::zero;
    StripBounds bounds;
    for (const Vector3f& point : points)
        bounds.Grow(point);
    return AABB((bounds.min + bounds.max) * 0.5f, (bounds.max - bounds.min) * 0.5f);
}
} // namespace

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererLine, label, mode)
{
    m_Parameters.startColor = m_Parameters.endColor = ColorRGBA(0, 0, 0, 0);
    SetVisibilitySwitch(false);
}

void LineRenderer::RegisterClassCallbacks()
{
    ClassRegistration<LineRenderer>::RegisterClassCallbacks(&InitializeLineRendererClass);
}

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Positions = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    m_Parameters.startColor = m_Parameters.endColor = ColorRGBA(255, 255, 255, 255);
    SetVisibilitySwitch(true);
}

void LineRenderer::Awaken(AwakeMode mode)
{
    Renderer::Awaken(mode);
    SetVisibilitySwitch(m_Positions.size() >= 2);
    if ((static_cast<int32_t>(mode) & 1) == 0)
        MarkBoundsDirty();
}

void LineRenderer::SetPositions(const std::vector<Vector3f>& positions)
{
    m_Positions = positions;
    MarkBoundsDirty();
}

void LineRenderer::SetUseWorldSpace(bool worldSpace)
{
    m_UseWorldSpace = worldSpace;
    MarkBoundsDirty();
}

void LineRenderer::SetWidths(float startWidth, float endWidth)
{
    m_Parameters.startWidth = startWidth;
    m_Parameters.endWidth = endWidth;
}

void LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end)
{
    m_Parameters.startColor = ToColorRGBA(start);
    m_Parameters.endColor = ToColorRGBA(end);
}

void LineRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransformForRendering();
    if (transform == nullptr)
        return;
    if (m_TransformDirty)
    {
        m_TransformType = transform->CalculateWorldMatrix(m_WorldMatrix);
        m_InverseScale = 1.0f;
    }
    if (m_BoundsDirty)
    {
        // The width is left out: the box holds the points only.
        const AABB box = BoxOfPoints(m_Positions);
        if (m_UseWorldSpace)
        {
            m_WorldAABB = box;
            m_LocalAABB = TransformAABB(box, transform->GetWorldToLocalMatrix());
        }
        else
        {
            m_LocalAABB = box;
            m_WorldAABB = TransformAABB(box, m_WorldMatrix);
        }
    }
}

void LineRenderer::QueuedUpdate()
{
    Renderer::QueuedUpdate();
    // The scene registry picks changed bounds up from its dirty list.
    if (m_BoundsDirty)
        MarkBoundsDirty();
}

void LineRenderer::Render(int32_t, const ShaderChannelMap& channels)
{
    const size_t count = m_Positions.size();
    if (count < 2 || !HasCameraRegistry())
        return;
    const Camera* camera = GetCameraRegistry().GetCurrentCamera();
    if (camera == nullptr)
        return;
    StripPointBuffer<kStackPoints> points(count);
    Transform* transform = m_UseWorldSpace ? nullptr : GetTransformForRendering();
    for (size_t i = 0; i < count; ++i)
        points.Get()[i] = transform != nullptr ? transform->TransformPoint(m_Positions[i]) : m_Positions[i];
    StripBounds scratch;
    m_Parameters.bounds = &scratch;
    m_Parameters.gradient = nullptr;
    DrawCameraFacingStrip(m_Parameters, points.Get(), static_cast<int>(count), *camera, GetCustomProperties(),
                          channels);
    m_Parameters.bounds = nullptr;
}
