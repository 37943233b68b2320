#include "Runtime/Gfx/RendererBatch.h"

#include "Runtime/Gfx/GfxDevice.h"

namespace
{
RendererBatchRoutine g_MeshRoutine = nullptr;
RendererBatchRoutine g_SpriteRoutine = nullptr;
RendererBatchRoutine g_ParticleRoutine = nullptr;

RendererBatchRoutine* RoutineSlot(BatchRendererKind kind)
{
    switch (kind)
    {
    case BatchRendererKind::Mesh: return &g_MeshRoutine;
    case BatchRendererKind::Sprite: return &g_SpriteRoutine;
    case BatchRendererKind::Particle: return &g_ParticleRoutine;
    default: return nullptr;
    }
}

void SetDeviceWorldMatrix(const Matrix4x4f& world, int transformType)
{
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->SetWorldMatrixAndType(world, static_cast<uint32_t>(transformType));
}

void RenderAtOnce(const BatchInstance& instance, const MaterialPass& pass)
{
    SetDeviceWorldMatrix(instance.world, instance.transformType);
    instance.renderer->Render(instance.subMeshIndex, pass);
}
} // namespace

void SetRendererBatchRoutine(BatchRendererKind kind, RendererBatchRoutine routine)
{
    if (RendererBatchRoutine* slot = RoutineSlot(kind))
        *slot = routine;
}

bool IsRendererBatchRoutineInstalled(BatchRendererKind kind)
{
    const RendererBatchRoutine* slot = RoutineSlot(kind);
    return slot != nullptr && *slot != nullptr;
}

RendererBatch::RendererBatch() = default;
RendererBatch::~RendererBatch() = default;

void RendererBatch::Add(BatchableRenderer* renderer, int subMeshIndex, const MaterialPass* pass,
                        const Matrix4x4f& world, int transformType)
{
    if (renderer == nullptr || pass == nullptr)
        return;
    const BatchRendererKind kind = renderer->GetBatchKind();
    if (pass != m_Pass || kind != m_Kind)
    {
        Flush();
        m_Pass = pass;
        m_Kind = kind;
    }
    GfxDevice* device = GetCurrentGfxDevice();
    const bool texGen = device != nullptr && (device->AnyTexGenPosition() || device->AnyTexGenNormal());
    const bool batchableKind = kind == BatchRendererKind::Mesh || kind == BatchRendererKind::Sprite ||
                               (kind == BatchRendererKind::Particle && renderer->GetRenderMode() != 4);
    const BatchInstance instance{world, renderer, subMeshIndex, transformType};
    if ((pass->flags & 1) == 0 || texGen || !batchableKind)
    {
        RenderAtOnce(instance, *pass);
        return;
    }
    if (m_Instances.capacity() == 0)
        m_Instances.Reserve(128);
    m_Instances.push_back(instance);
}

RendererBatch::RunRoom RendererBatch::GrowRun(BatchInstance* next)
{
    const size_t size = static_cast<size_t>(next - m_Instances.data());
    m_Instances.ResizeUninitialized(size);
    m_Instances.Reserve(size * 2 + 1);
    return RunRoom{m_Instances.data() + size, m_Instances.data() + m_Instances.capacity()};
}

void RendererBatch::Flush()
{
    const size_t count = m_Instances.size();
    if (count == 1)
    {
        RenderAtOnce(m_Instances[0], *m_Pass);
    }
    else if (count > 1)
    {
        RendererBatchRoutine* slot = RoutineSlot(m_Kind);
        if (slot != nullptr && *slot != nullptr)
            (*slot)(m_Instances.data(), count, *m_Pass);
        else
        {
            // No batch routine for this kind yet: draw one by one rather than lose them.
            for (const BatchInstance& instance : m_Instances)
                RenderAtOnce(instance, *m_Pass);
        }
    }
    m_Instances.ResizeWithValue(0, BatchInstance{});
    m_Pass = nullptr;
    m_Kind = BatchRendererKind::None;
}
