// The canvas's element list, its order rebuild and the generation of its batched meshes.
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/SimdMath.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
constexpr int32_t kBatchedMeshHideFlags = 13;
constexpr int32_t kBatchTextureClassID = 27;
constexpr size_t kDepthGroupSize = 16;
constexpr size_t kStackScratchBytes = 2000;
// How far ahead of the entry being written the generation fetches entries into the cache.
constexpr uint32_t kEntriesAhead = 4;

// Scratch storage on the stack up to a few kilobytes, from the temporary allocator beyond.
template <class T>
class ScratchArray
{
public:
    explicit ScratchArray(size_t count) : m_Count(count)
    {
        if (count * sizeof(T) <= kStackScratchBytes)
            m_Data = reinterpret_cast<T*>(m_Stack.data());
        else
        {
            m_Data = static_cast<T*>(MemoryAllocate(count * sizeof(T), alignof(T) < 16 ? 16 : alignof(T),
                                                    kMemTempAlloc, 0, __FILE__, __LINE__));
            m_OnHeap = true;
        }
    }
    ~ScratchArray()
    {
        if (m_OnHeap)
            MemoryFree(m_Data, kMemTempAlloc);
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T& operator[](size_t index) { return m_Data[index]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Count; }
    bool IsOnStack() const { return !m_OnHeap; }

private:
    alignas(16) std::array<std::byte, kStackScratchBytes> m_Stack;
    T* m_Data = nullptr;
    size_t m_Count = 0;
    bool m_OnHeap = false;
};

bool g_LastScratchOnStack = true;
CanvasBatchingCounters g_Counters;

void CollectRenderers(Transform& transform, std::vector<CanvasRenderer*>& out)
{
    GameObject* gameObject = transform.GetGameObject();
    if (gameObject != nullptr)
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentAtIndex(i);
            if (component != nullptr && component->GetClassID() == CanvasRenderer::kClassID)
                out.push_back(static_cast<CanvasRenderer*>(component));
        }
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.ChildAt(i))
            CollectRenderers(*child, out);
}

Transform* BatchingTransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

float Linearize(float v)
{
    if (v <= 0.04045f)
        return v / 12.92f;
    if (v < 1.0f)
        return std::pow((v + 0.055f) / 1.055f, 2.4f);
    return std::pow(v, 2.4f);
}

// Byte to float in the colour space the device blends in, worked out once: per element it cost
// more than writing the element's vertices.
const std::array<float, 256>& ByteToFloatTable(bool linear)
{
    static const std::array<std::array<float, 256>, 2> tables = [] {
        std::array<std::array<float, 256>, 2> made{};
        for (int i = 0; i < 256; ++i)
        {
            made[0][i] = static_cast<float>(i) / 255.0f;
            made[1][i] = Linearize(static_cast<float>(i) / 255.0f);
        }
        return made;
    }();
    return tables[linear ? 1 : 0];
}

uint8_t ToByte(float v)
{
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

void MarkBoundsDirtyUp(Canvas* canvas)
{
    // Bounds are the canvas's own flag; a regenerated mesh changes every union above it.
    for (; canvas != nullptr; canvas = canvas->GetParentCanvas())
        canvas->MarkBoundsDirty();
}

Mesh* FetchMesh(CanvasMeshBatch& meshBatch)
{
    if (auto* mesh = static_cast<Mesh*>(DereferenceInstanceID(meshBatch.mesh)))
        if (mesh->GetClassID() == Mesh::kClassID)
            return mesh;
    Mesh* mesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemBaseObject);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kBatchedMeshHideFlags);
    mesh->SetName("BatchedMesh");
    mesh->MarkDynamic();
    meshBatch.mesh = mesh->GetInstanceID();
    return mesh;
}

void EmptyMesh(Mesh& mesh)
{
    mesh.ResizeVertices(0, mesh.GetChannelMask());
    mesh.GetSubMeshes().clear();
    mesh.GetIndexBuffer().clear();
    mesh.SetLocalAABB(AABB::zero);
    mesh.MarkModified(kAllShaderChannelsMask, true);
}

bool Overlaps(const CanvasRect& a, const CanvasRect& b)
{
    return !(a.x + a.width < b.x || a.x > b.x + b.width || a.y + a.height < b.y || a.y > b.y + b.height);
}

} // namespace

const CanvasBatchingCounters& GetCanvasBatchingCounters()
{
    return g_Counters;
}

bool WasLastCanvasScratchOnStack()
{
    return g_LastScratchOnStack;
}

CanvasRect CanvasRectOfBounds(const MinMaxAABB& bounds, const Matrix4x4f& matrix)
{
    // An element without vertices has nothing to overlap with but still widens its group.
    if (bounds.IsEmpty())
        return {};
    Vector3f corners[8];
    MinMaxAABBGetCorners(bounds, corners);
    MinMaxAABB box;
    for (const Vector3f& corner : corners)
        box.Encapsulate(matrix.MultiplyPoint3(corner));
    return {box.m_Min.x, box.m_Min.y, box.m_Max.x - box.m_Min.x, box.m_Max.y - box.m_Min.y};
}

CanvasVertexTransform MakeCanvasVertexTransform(const Matrix4x4f& matrix)
{
    const float* m = matrix.m_Data;
    CanvasVertexTransform t;
    const float columnLength = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    // A division by 1 changes nothing.
    const bool normalize = columnLength > 1e-6f && columnLength != 1.0f;
    const float4 length = Splat(columnLength);
    const bool diagonal = m[1] == 0.0f && m[2] == 0.0f && m[4] == 0.0f && m[6] == 0.0f && m[8] == 0.0f && m[9] == 0.0f;
    if (!diagonal)
    {
        t.motion = CanvasVertexTransform::kTurned;
        for (int column = 0; column < 3; ++column)
            t.vectors[column] = normalize ? Div(Load4(m + 4 * column), length) : Load4(m + 4 * column);
        t.vectors[3] = Splat(0.0f);
        return t;
    }
    const float4 diagonalScale = Set4(m[0], m[5], m[10], 0.0f);
    const float4 normalScale = normalize ? Div(diagonalScale, length) : diagonalScale;
    // The tangent's w goes through unchanged.
    const float4 lastLane = Less4(Set4(0.0f, 0.0f, 0.0f, 0.0f), Set4(0.0f, 0.0f, 0.0f, 1.0f));
    t.vectors[0] = diagonalScale;
    t.vectors[1] = Set4(m[12], m[13], m[14], 0.0f);
    t.vectors[2] = normalScale;
    t.vectors[3] = Select4(lastLane, Splat(1.0f), normalScale);
    t.motion = AllLanesEqual(t.vectors[3], Splat(1.0f)) ? CanvasVertexTransform::kMoved : CanvasVertexTransform::kScaled;
    return t;
}

size_t ComputeCanvasEntryOrder(const CanvasElementEntry* entries, size_t count, CanvasSortKey* keys,
                               int32_t* depths)
{
    // Each run of kDepthGroupSize entries keeps the box around them, edges apart so that a scan
    // over the earlier runs reads four arrays in step and skips the runs the entry misses.
    const size_t groupCount = (count + kDepthGroupSize - 1) / kDepthGroupSize;
    ScratchArray<float> groupLeft(groupCount), groupBottom(groupCount), groupRight(groupCount), groupTop(groupCount);
    ScratchArray<uint32_t> hitGroups(groupCount);
    size_t drawn = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const CanvasElementEntry& entry = entries[i];
        const CanvasRect& rect = entry.canvasRect;
        const float left = rect.x, bottom = rect.y, right = rect.x + rect.width, top = rect.y + rect.height;
        const size_t own = i / kDepthGroupSize;
        const bool firstOfGroup = i % kDepthGroupSize == 0;
        if (!entry.IsDrawable())
            depths[i] = -1;
        else
        {
            // Every run before this entry's own is complete; its own holds the entries before it.
            const size_t scanned = firstOfGroup ? own : own + 1;
            size_t hits = 0;
            for (size_t g = 0; g < scanned; ++g)
            {
                const bool apart = groupRight[g] < left || groupLeft[g] > right || groupTop[g] < bottom || groupBottom[g] > top;
                hitGroups[hits] = static_cast<uint32_t>(g);
                hits += apart ? 0 : 1;
            }
            int32_t depth = 0;
            for (size_t h = 0; h < hits; ++h)
            {
                const size_t first = hitGroups[h] * kDepthGroupSize;
                const size_t last = std::min(first + kDepthGroupSize, i);
                for (size_t j = first; j < last; ++j)
                {
                    if (depths[j] < 0 || !Overlaps(entries[j].canvasRect, rect))
                        continue;
                    const bool same = entries[j].material == entry.material && entries[j].texture == entry.texture;
                    depth = std::max(depth, same ? depths[j] : depths[j] + 1);
                }
            }
            depths[i] = depth;
            keys[drawn++] = {depth, static_cast<int32_t>(i), entry.hierarchyIndex, entry.material, entry.texture};
        }
        if (firstOfGroup)
        {
            groupLeft[own] = left;
            groupBottom[own] = bottom;
            groupRight[own] = right;
            groupTop[own] = top;
        }
        else
        {
            groupLeft[own] = std::min(groupLeft[own], left);
            groupBottom[own] = std::min(groupBottom[own], bottom);
            groupRight[own] = std::max(groupRight[own], right);
            groupTop[own] = std::max(groupTop[own], top);
        }
    }
    std::sort(keys, keys + drawn, [](const CanvasSortKey& a, const CanvasSortKey& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.material != b.material)
            return a.material < b.material;
        if (a.texture != b.texture)
            return a.texture < b.texture;
        return a.hierarchyIndex < b.hierarchyIndex;
    });
    return drawn;
}

// ---- the element list

void Canvas::AddEntry(CanvasRendererSlot& slot)
{
    slot.canvas = this;
    slot.entryIndex = static_cast<int32_t>(m_Entries.size());
    slot.slotIndex = static_cast<int32_t>(m_Slots.size());
    slot.absoluteDepth = -1;
    m_Entries.emplace_back();
    m_Slots.push_back(&slot);
    m_GeometryDirty = m_OrderDirty = true;
}

void Canvas::RemoveEntry(CanvasRendererSlot& slot)
{
    if (slot.canvas != this)
        return;
    if (slot.slotIndex >= 0 && static_cast<size_t>(slot.slotIndex) < m_Slots.size() && m_Slots[slot.slotIndex] == &slot)
        m_Slots[slot.slotIndex] = nullptr;
    slot.Reset();
    m_GeometryDirty = m_OrderDirty = true;
}

void Canvas::ClearEntriesForRebuild()
{
    for (CanvasRendererSlot* slot : m_Slots)
        if (slot != nullptr && slot->canvas == this)
            slot->Reset();
    m_Slots.clear();
    m_Entries.clear();
}

// ---- order rebuild

namespace
{
void AppendPlaceholder(std::vector<CanvasElementEntry>& entries, Canvas& nested)
{
    CanvasElementEntry entry;
    Transform* transform = BatchingTransformOf(nested);
    entry.SetMatrix(transform != nullptr ? nested.GetCanvasMatrix() * transform->GetLocalToWorldMatrix()
                                         : nested.GetCanvasMatrix());
    if (transform != nullptr && IsDerivedFrom(transform->GetClassID(), RectTransform::kClassID))
    {
        const TransformRect rect = static_cast<RectTransform*>(transform)->GetRect();
        entry.localBounds = MinMaxAABB(Vector3f(std::min(rect.x, rect.x + rect.width), std::min(rect.y, rect.y + rect.height), 0.0f),
                                       Vector3f(std::max(rect.x, rect.x + rect.width), std::max(rect.y, rect.y + rect.height), 0.0f));
    }
    else
        entry.localBounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    entry.canvasRect = CanvasRectOfBounds(entry.localBounds, entry.matrix);
    entry.nestedCanvas = true;
    entry.hierarchyIndex = static_cast<int32_t>(entries.size());
    entries.push_back(entry);
}

// Numbers the slots of the canvas in drawing order, nested canvases at their placeholders.
void NumberDepths(Canvas& canvas, int32_t& counter)
{
    const std::vector<Canvas*>& nested = canvas.GetNestedCanvases();
    size_t nextNested = 0;
    int32_t position = 0;
    for (CanvasRendererSlot* slot : canvas.GetSlots())
    {
        while (slot != nullptr && slot->entryIndex > position && nextNested < nested.size())
        {
            NumberDepths(*nested[nextNested++], counter);
            ++position;
        }
        if (slot != nullptr)
            slot->absoluteDepth = counter++;
        ++position;
    }
    while (nextNested < nested.size())
        NumberDepths(*nested[nextNested++], counter);
}
} // namespace

void Canvas::RebuildOrder()
{
    static std::vector<CanvasRenderer*> s_Collected;
    static std::vector<CanvasRenderer*> s_MaskStack;
    ++g_Counters.orderRebuilds;
    s_Collected.clear();
    s_MaskStack.clear();
    if (Transform* transform = BatchingTransformOf(*this))
        CollectRenderers(*transform, s_Collected);

    ClearEntriesForRebuild();
    for (Canvas* nested : m_NestedCanvases)
        nested->SetPlaceholderIndex(-1.0f);
    int32_t placeholderCounter = 0;

    const auto registerEntry = [this](CanvasRenderer& renderer, CanvasRendererSlot& slot) {
        Canvas* found = renderer.FindAndStoreCanvas();
        if (found == this)
        {
            AddEntry(slot);
            renderer.MarkAllDirty(CanvasRenderer::kDirtyAllEntry);
        }
        return found;
    };

    for (CanvasRenderer* renderer : s_Collected)
    {
        Transform* rendererTransform = BatchingTransformOf(*renderer);
        while (!s_MaskStack.empty() && s_MaskStack.back() != renderer)
        {
            CanvasRenderer* mask = s_MaskStack.back();
            Transform* maskTransform = BatchingTransformOf(*mask);
            if (rendererTransform != nullptr && maskTransform != nullptr && rendererTransform->IsChildOf(maskTransform))
                break;
            registerEntry(*mask, mask->GetClosingSlot());
            s_MaskStack.pop_back();
        }
        if (renderer->GetIsMask())
            s_MaskStack.push_back(renderer);
        Canvas* found = registerEntry(*renderer, renderer->GetMainSlot());
        if (found == nullptr || found == this)
            continue;
        Canvas* child = found;
        while (child->GetParentCanvas() != nullptr && child->GetParentCanvas() != this)
            child = child->GetParentCanvas();
        // Only a canvas drawn at its place here gets one; an overriding or disabled one is
        // drawn on its own or not at all.
        const bool nestedHere = child->GetParentCanvas() == this &&
                                std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), child) != m_NestedCanvases.end();
        if (nestedHere && child->GetPlaceholderIndex() < 0.0f)
        {
            AppendPlaceholder(m_Entries, *child);
            child->SetPlaceholderIndex(static_cast<float>(placeholderCounter++));
        }
    }
    while (!s_MaskStack.empty())
    {
        CanvasRenderer* mask = s_MaskStack.back();
        s_MaskStack.pop_back();
        registerEntry(*mask, mask->GetClosingSlot());
    }

    SortNestedCanvases();
    Canvas* top = this;
    while (top->m_ParentCanvas != nullptr && !top->m_OverrideSorting)
        top = top->m_ParentCanvas;
    int32_t depthCounter = 0;
    NumberDepths(*top, depthCounter);

    m_GeometryDirty = true;
    m_OrderDirty = false;
}

// ---- preparing and generating

bool Canvas::PrepareBatches()
{
    const float alpha = GetCanvasGroupAlpha(*this);
    if (m_OrderDirty)
        RebuildOrder();
    GetCanvasManager().UpdateDirtyRenderers(this);
    if (m_GeometryDirty || m_VertexValuesDirty)
    {
        const bool drawn = alpha > 0.0f;
        // New colours or alphas alone move no depth, order or batch cut.
        const bool keepOrder = !m_GeometryDirty && m_DrawOrderKept && drawn;
        GenerateBatches(drawn ? m_Entries.data() : nullptr, drawn ? m_Entries.size() : 0, alpha, keepOrder);
        m_GeometryDirty = m_VertexValuesDirty = false;
        MarkBoundsDirtyUp(this);
    }
    for (const auto& [index, meshBatch] : m_MeshBatches)
        if (meshBatch.GetBatchCount() > 0)
            return true;
    return false;
}

namespace
{
// The byte-to-float tables a vertex colour goes through: r, g and b in the device's colour
// space, alpha never linearised.
struct ColorTables
{
    const float* rgb;
    const float* alpha;
};

struct GenerationContext
{
    float canvasAlpha;
    bool linear;
    ColorTables tables;
};

// True when the six channels lie interleaved exactly as in a UIVertex.
bool HasElementVertexLayout(const StridedChannel<Vector3f>& positions, const StridedChannel<Vector3f>& normals,
                            const StridedChannel<ColorRGBA>& colors, const StridedChannel<Vector2f>& uv0,
                            const StridedChannel<Vector2f>& uv1, const StridedChannel<Vector4f>& tangents)
{
    const auto* base = reinterpret_cast<const uint8_t*>(positions.pointer);
    const auto at = [base](const void* pointer, size_t offset) {
        return base != nullptr && reinterpret_cast<const uint8_t*>(pointer) == base + offset;
    };
    constexpr uint32_t kStride = sizeof(UIVertex);
    return at(normals.pointer, offsetof(UIVertex, normal)) && at(colors.pointer, offsetof(UIVertex, color)) &&
           at(uv0.pointer, offsetof(UIVertex, uv0)) && at(uv1.pointer, offsetof(UIVertex, uv1)) &&
           at(tangents.pointer, offsetof(UIVertex, tangent)) && positions.stride == kStride && normals.stride == kStride &&
           colors.stride == kStride && uv0.stride == kStride && uv1.stride == kStride && tangents.stride == kStride;
}

// The mesh's channels, looked up once per mesh. When they lie as in a UIVertex (the canvas mesh's
// always do), `elementLayout` is the first vertex and vertices are written whole.
struct MeshChannels
{
    StridedChannel<Vector3f> positions;
    StridedChannel<Vector3f> normals;
    StridedChannel<ColorRGBA> colors;
    StridedChannel<Vector2f> uv0;
    StridedChannel<Vector2f> uv1;
    StridedChannel<Vector4f> tangents;
    uint8_t* elementLayout = nullptr;
};

MeshChannels GetMeshChannels(const VertexData& data)
{
    MeshChannels channels;
    channels.positions = data.ChannelBegin<Vector3f>(static_cast<int>(ShaderChannel::Vertex));
    channels.normals = data.ChannelBegin<Vector3f>(static_cast<int>(ShaderChannel::Normal));
    channels.colors = data.ChannelBegin<ColorRGBA>(static_cast<int>(ShaderChannel::Color));
    channels.uv0 = data.ChannelBegin<Vector2f>(static_cast<int>(ShaderChannel::TexCoord0));
    channels.uv1 = data.ChannelBegin<Vector2f>(static_cast<int>(ShaderChannel::TexCoord1));
    channels.tangents = data.ChannelBegin<Vector4f>(static_cast<int>(ShaderChannel::Tangent));
    if (HasElementVertexLayout(channels.positions, channels.normals, channels.colors, channels.uv0, channels.uv1,
                               channels.tangents))
        channels.elementLayout = reinterpret_cast<uint8_t*>(channels.positions.pointer);
    return channels;
}

// One entry's vertices on their way into a mesh laid out as UIVertex; `ahead` is the next
// entry's, fetched into the cache meanwhile (the elements' vertex arrays lie apart).
struct ElementVertexWrite
{
    const uint8_t* source;
    int32_t count;
    uint8_t* out;
    uintptr_t ahead;
};

// Writes an entry's vertices whole, the channels worked out four lanes at a time in the order the
// scalar matrix products sum. A wide store may spill a lane into the next field, which is written
// after it; the loads and stores stay within each vertex.
template <CanvasVertexTransform::Motion kMotion, bool kTinted>
void WriteElementVertices(const ElementVertexWrite& write, const Matrix4x4f& matrix, const CanvasVertexTransform& t,
                          const ColorTables& tables, float4 tint, float4& low, float4& high)
{
    const float4 m0 = Load4(&matrix.m_Data[0]), m1 = Load4(&matrix.m_Data[4]), m2 = Load4(&matrix.m_Data[8]),
                 m3 = Load4(&matrix.m_Data[12]);
    const float4 positionScale = t.vectors[0], translation = t.vectors[1], normalScale = t.vectors[2],
                 tangentScale = t.vectors[3];
    const float4 n0 = t.vectors[0], n1 = t.vectors[1], n2 = t.vectors[2];
    const float4 zero = Splat(0.0f), one = Splat(1.0f), full = Splat(255.0f), half = Splat(0.5f);
    const float4 firstThreeLanes = Less4(Set4(0.0f, 0.0f, 0.0f, 1.0f), Set4(1.0f, 1.0f, 1.0f, 0.0f));
    const auto floatsIn = [](const uint8_t* vertex, size_t offset) { return reinterpret_cast<const float*>(vertex + offset); };
    const auto floatsOut = [](uint8_t* vertex, size_t offset) { return reinterpret_cast<float*>(vertex + offset); };
    for (int32_t v = 0; v < write.count; ++v)
    {
        __builtin_prefetch(reinterpret_cast<const void*>(write.ahead + static_cast<uintptr_t>(v) * 64));
        const uint8_t* in = write.source + static_cast<size_t>(v) * sizeof(UIVertex);
        uint8_t* target = write.out + static_cast<size_t>(v) * sizeof(UIVertex);
        const float4 position = Load4(floatsIn(in, offsetof(UIVertex, position)));
        // The normal's lane after it holds the colour's bytes.
        const float4 normalIn = Load4(floatsIn(in, offsetof(UIVertex, normal)));
        const float4 tangent = Load4(floatsIn(in, offsetof(UIVertex, tangent)));
        float4 placed, normal, turned;
        if constexpr (kMotion == CanvasVertexTransform::kTurned)
        {
            placed = Add(Add(Add(Mul(m0, SplatLane<0>(position)), Mul(m1, SplatLane<1>(position))),
                             Mul(m2, SplatLane<2>(position))),
                         m3);
            normal = Add(Add(Mul(n0, SplatLane<0>(normalIn)), Mul(n1, SplatLane<1>(normalIn))),
                         Mul(n2, SplatLane<2>(normalIn)));
            turned = Add(Add(Mul(n0, SplatLane<0>(tangent)), Mul(n1, SplatLane<1>(tangent))),
                         Mul(n2, SplatLane<2>(tangent)));
        }
        else
        {
            placed = Add(Mul(position, positionScale), translation);
            if constexpr (kMotion == CanvasVertexTransform::kScaled)
            {
                // The colour's bytes are kept out of the arithmetic.
                normal = Mul(Select4(firstThreeLanes, normalIn, zero), normalScale);
                turned = Mul(tangent, tangentScale);
            }
            else
            {
                // The colour's bytes go with it, unless a tint rewrites them below.
                normal = normalIn;
                turned = tangent;
            }
        }
        low = Min4(low, placed);
        high = Max4(high, placed);
        Store4(floatsOut(target, offsetof(UIVertex, position)), placed);
        Store4(floatsOut(target, offsetof(UIVertex, normal)), normal);
        if constexpr (kTinted)
        {
            const uint8_t* bytes = in + offsetof(UIVertex, color);
            const float4 scaled =
                Mul(Set4(tables.rgb[bytes[0]], tables.rgb[bytes[1]], tables.rgb[bytes[2]], tables.alpha[bytes[3]]), tint);
            const uint32_t color = TruncateToBytes4(Add(Mul(Min4(Max4(scaled, zero), one), full), half));
            std::memcpy(target + offsetof(UIVertex, color), &color, sizeof(color));
        }
        else if constexpr (kMotion != CanvasVertexTransform::kMoved)
            std::memcpy(target + offsetof(UIVertex, color), in + offsetof(UIVertex, color), sizeof(ColorRGBA));
        std::memcpy(target + offsetof(UIVertex, uv0), in + offsetof(UIVertex, uv0),
                    offsetof(UIVertex, tangent) - offsetof(UIVertex, uv0));
        Store4(floatsOut(target, offsetof(UIVertex, tangent)), turned);
        if constexpr (kMotion == CanvasVertexTransform::kTurned)
            std::memcpy(target + offsetof(UIVertex, tangent) + 3 * sizeof(float),
                        in + offsetof(UIVertex, tangent) + 3 * sizeof(float), sizeof(float));
    }
}

// Any other layout, channel by channel.
void WriteChannelVertices(const CanvasElementEntry& entry, const MeshChannels& channels, const ColorTables& tables,
                          const ColorRGBAf& tint, bool plainColor, uint32_t firstVertex, float4& low, float4& high)
{
    const Matrix4x4f& m = entry.matrix;
    Matrix4x4f n = m;
    n.m_Data[12] = n.m_Data[13] = n.m_Data[14] = 0.0f;
    const float columnLength = std::sqrt(m.m_Data[0] * m.m_Data[0] + m.m_Data[1] * m.m_Data[1] + m.m_Data[2] * m.m_Data[2]);
    if (columnLength > 1e-6f)
        for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
            n.m_Data[i] /= columnLength;
    float lowest[4], highest[4];
    Store4(lowest, low);
    Store4(highest, high);
    MinMaxAABB box(Vector3f(lowest[0], lowest[1], lowest[2]), Vector3f(highest[0], highest[1], highest[2]));
    for (int32_t v = 0; v < entry.vertexCount; ++v)
    {
        const UIVertex& source = entry.vertices[v];
        const size_t target = firstVertex + static_cast<uint32_t>(v);
        const Vector3f position = m.MultiplyPoint3(source.position);
        channels.positions[target] = position;
        box.Encapsulate(position);
        if (channels.normals)
            channels.normals[target] = n.MultiplyVector3(source.normal);
        if (channels.colors)
        {
            if (plainColor)
                channels.colors[target] = source.color;
            else
                channels.colors[target] =
                    ColorRGBA(ToByte(tables.rgb[source.color.r] * tint.r), ToByte(tables.rgb[source.color.g] * tint.g),
                              ToByte(tables.rgb[source.color.b] * tint.b), ToByte(tables.alpha[source.color.a] * tint.a));
        }
        if (channels.uv0)
            channels.uv0[target] = source.uv0;
        if (channels.uv1)
            channels.uv1[target] = source.uv1;
        if (channels.tangents)
        {
            const Vector3f turned = n.MultiplyVector3(Vector3f(source.tangent.x, source.tangent.y, source.tangent.z));
            channels.tangents[target] = Vector4f(turned.x, turned.y, turned.z, source.tangent.w);
        }
    }
    low = Set4(box.m_Min.x, box.m_Min.y, box.m_Min.z, 0.0f);
    high = Set4(box.m_Max.x, box.m_Max.y, box.m_Max.z, 0.0f);
}

void WriteEntryVertices(const CanvasElementEntry& entry, const GenerationContext& context, const MeshChannels& channels,
                        uint32_t firstVertex, const void* ahead, float4& low, float4& high)
{
    ColorRGBAf tint = entry.color;
    if (context.linear)
        tint = ColorRGBAf(Linearize(tint.r), Linearize(tint.g), Linearize(tint.b), tint.a);
    tint.a = tint.a * context.canvasAlpha * entry.alpha;
    const float4 tintLanes = Set4(tint.r, tint.g, tint.b, tint.a);
    const bool plainColor = !context.linear && AllLanesEqual(tintLanes, Splat(1.0f));
    if (channels.elementLayout == nullptr)
    {
        WriteChannelVertices(entry, channels, context.tables, tint, plainColor, firstVertex, low, high);
        return;
    }
    const CanvasVertexTransform& t = entry.vertexTransform;
    const ElementVertexWrite write{reinterpret_cast<const uint8_t*>(entry.vertices), entry.vertexCount,
                                   channels.elementLayout + static_cast<size_t>(firstVertex) * sizeof(UIVertex),
                                   reinterpret_cast<uintptr_t>(ahead != nullptr ? ahead : entry.vertices)};
    const auto with = [&](auto kernel) { kernel(write, entry.matrix, t, context.tables, tintLanes, low, high); };
    switch (t.motion)
    {
    case CanvasVertexTransform::kTurned:
        plainColor ? with(WriteElementVertices<CanvasVertexTransform::kTurned, false>) : with(WriteElementVertices<CanvasVertexTransform::kTurned, true>);
        break;
    case CanvasVertexTransform::kScaled:
        plainColor ? with(WriteElementVertices<CanvasVertexTransform::kScaled, false>) : with(WriteElementVertices<CanvasVertexTransform::kScaled, true>);
        break;
    case CanvasVertexTransform::kMoved:
        plainColor ? with(WriteElementVertices<CanvasVertexTransform::kMoved, false>) : with(WriteElementVertices<CanvasVertexTransform::kMoved, true>);
        break;
    }
}

// Every four vertices from o on make the triangles (o, o+1, o+2) and (o+2, o+3, o); four quads a
// step from a pattern, which compilers write with wide stores.
void WriteQuadIndices(uint16_t* indices, uint32_t quadCount)
{
    constexpr size_t kStep = 4;
    constexpr std::array<uint16_t, 6 * kStep> kPattern = [] {
        std::array<uint16_t, 6 * kStep> made{};
        for (size_t q = 0; q < kStep; ++q)
        {
            const auto o = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {o, static_cast<uint16_t>(o + 1), static_cast<uint16_t>(o + 2),
                                      static_cast<uint16_t>(o + 2), static_cast<uint16_t>(o + 3), o};
            for (size_t i = 0; i < 6; ++i)
                made[q * 6 + i] = quad[i];
        }
        return made;
    }();
    uint32_t quad = 0;
    for (; quad + kStep <= quadCount; quad += kStep)
    {
        uint16_t* step = indices + static_cast<size_t>(quad) * 6;
        const auto first = static_cast<uint16_t>(quad * 4);
        for (size_t i = 0; i < kPattern.size(); ++i)
            step[i] = static_cast<uint16_t>(kPattern[i] + first);
    }
    for (; quad < quadCount; ++quad)
        for (size_t i = 0; i < 6; ++i)
            indices[static_cast<size_t>(quad) * 6 + i] = static_cast<uint16_t>(kPattern[i] + quad * 4);
}
} // namespace

void Canvas::FillMesh(CanvasMeshBatch& meshBatch, const CanvasBatch* batches, size_t batchCount, float canvasAlpha)
{
    meshBatch.materials.resize(batchCount);
    meshBatch.textureMaterials.resize(batchCount);
    meshBatch.nestedCanvas.resize(batchCount);
    int64_t total = 0;
    for (size_t b = 0; b < batchCount; ++b)
    {
        const CanvasBatch& batch = batches[b];
        total += batch.vertexCount;
        const CanvasElementEntry& first = m_Entries[static_cast<size_t>(m_DrawOrder[batch.firstKey])];
        meshBatch.materials[b] = batch.geometry ? first.material : 0;
        meshBatch.nestedCanvas[b] = batch.geometry ? 0 : 1;
        meshBatch.textureMaterials[b] = 0;
        if (batch.geometry && first.texture != 0)
        {
            Object* texture = DereferenceInstanceID(first.texture);
            if (texture != nullptr && IsDerivedFrom(texture->GetClassID(), kBatchTextureClassID))
                meshBatch.textureMaterials[b] = GetTextureMaterial(first.material, first.texture);
        }
    }
    Mesh* mesh = FetchMesh(meshBatch);
    if (mesh == nullptr)
        return;
    if (total > kMaxCanvasVertices)
    {
        ReportLogMessage("Canvas element contains more than 65535 vertices. This is not supported", 0, __FILE__, __LINE__,
                         kLogModeError, 0);
        EmptyMesh(*mesh);
        return;
    }
    const auto vertexTotal = static_cast<uint32_t>(total);
    mesh->ResizeVertices(vertexTotal, kAllShaderChannelsMask);

    std::vector<SubMesh>& subMeshes = mesh->GetSubMeshes();
    subMeshes.resize(batchCount);
    std::vector<uint8_t>& indexBytes = mesh->GetIndexBuffer();
    uint32_t indexTotal = 0;
    for (size_t b = 0; b < batchCount; ++b)
        indexTotal += static_cast<uint32_t>(batches[b].vertexCount / 4) * 6;
    // Quads that straddle the end of the vertices are not drawn.
    indexTotal = std::min(indexTotal, vertexTotal / 4 * 6);
    indexBytes.resize(static_cast<size_t>(indexTotal) * 2);
    WriteQuadIndices(reinterpret_cast<uint16_t*>(indexBytes.data()), indexTotal / 6);

    const bool linear = IsLinearColorSpace();
    const GenerationContext context{canvasAlpha, linear, {ByteToFloatTable(linear).data(), ByteToFloatTable(false).data()}};
    const MeshChannels channels = GetMeshChannels(mesh->GetVertexData());
    uint32_t vertex = 0;
    uint32_t indexStart = 0;
    MinMaxAABB meshBox;
    for (size_t b = 0; b < batchCount; ++b)
    {
        const CanvasBatch& batch = batches[b];
        const MinMaxAABB empty;
        float4 low = Set4(empty.m_Min.x, empty.m_Min.y, empty.m_Min.z, 0.0f);
        float4 high = Set4(empty.m_Max.x, empty.m_Max.y, empty.m_Max.z, 0.0f);
        if (batch.geometry)
            for (uint32_t k = batch.firstKey; k < batch.firstKey + batch.keyCount; ++k)
            {
                const CanvasElementEntry& entry = m_Entries[static_cast<size_t>(m_DrawOrder[k])];
                if (entry.vertexCount <= 0 || entry.vertices == nullptr)
                    continue;
                // The entries a few places on are fetched into the cache for the vertices' fetch.
                const uint32_t end = batch.firstKey + batch.keyCount;
                if (k + kEntriesAhead < end)
                {
                    const auto* further = reinterpret_cast<const char*>(&m_Entries[static_cast<size_t>(m_DrawOrder[k + kEntriesAhead])]);
                    for (size_t offset = 0; offset < sizeof(CanvasElementEntry); offset += 64)
                        __builtin_prefetch(further + offset);
                }
                const void* ahead = k + 1 < end ? m_Entries[static_cast<size_t>(m_DrawOrder[k + 1])].vertices : nullptr;
                WriteEntryVertices(entry, context, channels, vertex, ahead, low, high);
                vertex += static_cast<uint32_t>(entry.vertexCount);
            }
        float lowest[4], highest[4];
        Store4(lowest, low);
        Store4(highest, high);
        const MinMaxAABB box(Vector3f(lowest[0], lowest[1], lowest[2]), Vector3f(highest[0], highest[1], highest[2]));
        SubMesh& subMesh = subMeshes[b];
        subMesh = SubMesh();
        const uint32_t wanted = static_cast<uint32_t>(batch.vertexCount / 4) * 6;
        subMesh.firstByte = indexStart * 2;
        subMesh.indexCount = std::min(wanted, indexTotal - std::min(indexStart, indexTotal));
        subMesh.topology = static_cast<int32_t>(MeshTopology::Triangles);
        // Every quad's six indices name its own four vertices, so the range the indices use is
        // known without reading them back.
        subMesh.firstVertex = subMesh.indexCount == 0 ? 0 : indexStart / 6 * 4;
        subMesh.vertexCount = subMesh.indexCount / 6 * 4;
        subMesh.localAABB = box.IsEmpty() ? AABB::zero : box.ToAABB();
        indexStart += subMesh.indexCount;
        if (!box.IsEmpty())
            meshBox = MinMaxBoxUnion(meshBox, box);
    }
    mesh->SetLocalAABB(meshBox.IsEmpty() ? AABB::zero : meshBox.ToAABB());
    mesh->MarkModified(kAllShaderChannelsMask, true);
}

void Canvas::ComputeDrawOrder(const CanvasElementEntry* entries, size_t count)
{
    ++g_Counters.drawOrders;
    ScratchArray<CanvasSortKey> keys(count);
    ScratchArray<int32_t> depths(count);
    g_LastScratchOnStack = keys.IsOnStack();
    const size_t drawn = entries != nullptr ? ComputeCanvasEntryOrder(entries, count, keys.begin(), depths.begin()) : 0;
    m_DrawOrder.resize(drawn);
    for (size_t k = 0; k < drawn; ++k)
        m_DrawOrder[k] = keys[k].index;

    m_DrawBatches.clear();
    for (size_t k = 0; k < drawn;)
    {
        const CanvasElementEntry& first = entries[static_cast<size_t>(m_DrawOrder[k])];
        CanvasBatch batch;
        batch.firstKey = static_cast<uint32_t>(k);
        if (first.nestedCanvas)
        {
            batch.geometry = false;
            batch.keyCount = 1;
            ++k;
        }
        else
        {
            while (k < drawn)
            {
                const CanvasElementEntry& next = entries[static_cast<size_t>(m_DrawOrder[k])];
                if (next.nestedCanvas || next.material != first.material || next.texture != first.texture)
                    break;
                batch.vertexCount += next.vertexCount;
                ++batch.keyCount;
                ++k;
            }
        }
        m_DrawBatches.push_back(batch);
    }
}

void Canvas::GenerateBatches(const CanvasElementEntry* entries, size_t count, float canvasAlpha, bool keepOrder)
{
    ++g_Counters.generations;
    // Meshes are kept and refilled in place, so that an unchanged layout reuses their storage;
    // those left without batches are emptied at the end.
    for (auto& [index, meshBatch] : m_MeshBatches)
    {
        meshBatch.materials.clear();
        meshBatch.textureMaterials.clear();
        meshBatch.nestedCanvas.clear();
    }
    if (!keepOrder)
    {
        ComputeDrawOrder(entries, count);
        m_DrawOrderKept = entries != nullptr;
    }

    const CanvasBatch* batches = m_DrawBatches.data();
    const size_t batchCount = m_DrawBatches.size();
    uint32_t meshIndex = 0;
    size_t meshFirst = 0;
    int64_t running = 0;
    for (size_t b = 0; b < batchCount; ++b)
    {
        if (b > meshFirst && running + batches[b].vertexCount > kMaxCanvasVertices)
        {
            FillMesh(m_MeshBatches[meshIndex], &batches[meshFirst], b - meshFirst, canvasAlpha);
            ++meshIndex;
            meshFirst = b;
            running = 0;
        }
        running += batches[b].vertexCount;
    }
    if (batchCount > 0)
        FillMesh(m_MeshBatches[meshIndex], &batches[meshFirst], batchCount - meshFirst, canvasAlpha);
    for (auto& [index, meshBatch] : m_MeshBatches)
        if (meshBatch.materials.empty())
            if (auto* mesh = static_cast<Mesh*>(DereferenceInstanceID(meshBatch.mesh)))
                if (mesh->GetVertexCount() != 0 || !mesh->GetSubMeshes().empty())
                    EmptyMesh(*mesh);
}
