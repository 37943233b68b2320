#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Gfx/ShaderChannelMap.h"

#include <cstdint>

// A material pass as batching sees it: bit 0 of its flags allows batching; the channels are
// what the set-up pass reads (null: the pass draws nothing).
struct MaterialPass
{
    uint32_t flags = 0;
    const ShaderChannelMap* channels = nullptr;
};

// Renderer kinds that batch.
enum class BatchRendererKind : uint8_t
{
    None = 0,
    Mesh = 1,
    Sprite = 4,
    Particle = 8,
};

// What RendererBatch asks of a renderer; implemented by the renderers.
class BatchableRenderer
{
public:
    virtual ~BatchableRenderer() = default;
    virtual BatchRendererKind GetBatchKind() const = 0;
    // Particle renderers with render mode 4 never batch.
    virtual int GetRenderMode() const { return 0; }
    virtual void Render(int subMeshIndex, const MaterialPass& pass) = 0;
};

struct BatchInstance
{
    Matrix4x4f world;
    BatchableRenderer* renderer;
    int32_t subMeshIndex;
    int32_t transformType;
};

// The batch routine of a renderer kind (mesh, sprite and particle renderers install theirs).
using RendererBatchRoutine = void (*)(const BatchInstance* instances, size_t count, const MaterialPass& pass);
void SetRendererBatchRoutine(BatchRendererKind kind, RendererBatchRoutine routine);
bool IsRendererBatchRoutineInstalled(BatchRendererKind kind);

// Groups consecutive renderers that share a pass into one batched draw.
class RendererBatch
{
public:
    RendererBatch();
    ~RendererBatch();
    RendererBatch(const RendererBatch&) = delete;
    RendererBatch& operator=(const RendererBatch&) = delete;

    void Add(BatchableRenderer* renderer, int subMeshIndex, const MaterialPass* pass, const Matrix4x4f& world,
             int transformType);
    // Queues one more draw with the pass of the draws queued now, skipping Add's checks, for a
    // caller that set up nothing on the device since the last Add that queued (whether the
    // device generates texture coordinates decides whether draws batch). Checks only the
    // renderer's kind; false, queuing nothing, when it differs, when nothing is queued or when
    // the kind asks each renderer (particles): then Add decides.
    [[gnu::always_inline]] bool AddToRun(BatchableRenderer* renderer, int subMeshIndex, const Matrix4x4f& world,
                                         int transformType)
    {
        if (m_Instances.empty() || m_Kind == BatchRendererKind::Particle || renderer->GetBatchKind() != m_Kind)
            return false;
        BatchInstance* slot = m_Instances.AppendSlot();
        if (slot == nullptr)
            return false;
        *slot = BatchInstance{world, renderer, subMeshIndex, transformType};
        return true;
    }
    // Room after the queued draws for draws joining them, for a walk that hands many in a row to
    // the running batch: AddToRun's conditions on the batch are checked once, the caller checks
    // each renderer's kind against GetKind(), writes its instances from next on, asks GrowRun when
    // next reaches end and closes with CloseRun(next) before anything else touches the batch.
    // Empty (null) when nothing can join without Add.
    struct RunRoom
    {
        BatchInstance* next = nullptr;
        BatchInstance* end = nullptr;
    };
    RunRoom OpenRun()
    {
        if (m_Instances.empty() || m_Kind == BatchRendererKind::Particle)
            return RunRoom{};
        return RunRoom{m_Instances.data() + m_Instances.size(), m_Instances.data() + m_Instances.capacity()};
    }
    // More room for a run written up to next; no more (next == end) when the storage cannot grow.
    RunRoom GrowRun(BatchInstance* next);
    // The instances written up to next are queued.
    void CloseRun(BatchInstance* next)
    {
        if (next != nullptr)
            m_Instances.ResizeUninitialized(static_cast<size_t>(next - m_Instances.data()));
    }
    BatchRendererKind GetKind() const { return m_Kind; }

    void Flush();

    size_t GetQueuedCount() const { return m_Instances.size(); }

private:
    DynamicArray<BatchInstance> m_Instances{kMemTempAlloc};
    const MaterialPass* m_Pass = nullptr;
    BatchRendererKind m_Kind = BatchRendererKind::None;
};
