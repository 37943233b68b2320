#pragma once
// What the forward and vertex-lit loops share: the pass items they sort, the choice of subshader
// for an entry, the walk of the queue-ordered custom renderers and the per-object values read
// from the culling results.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/PassSelectionCache.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Gfx/ShaderChannelMap.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class BatchableRenderer;
class GfxDevice;
class RenderSettings;

// What the loops keep per object besides its light record. The node's and renderer's part is
// read while the entries are walked in their own order, so that the draw walk, which meets the
// objects in sorted order, finds its values in one record instead of three scattered objects.
// The part of the draw state neighbours compare comes first and without gaps, so that the draw
// walk compares it as bytes.
struct ForwardObjectInfo
{
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    uint64_t lightRecordOffset = 0;
    int32_t subShader = -1;
    int32_t transformType = 0;
    int32_t lightmapIndex = -1;
    uint32_t propertyHash = 0;
    // The renderer's, or the identity for objects in a static batch.
    Vector4f lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint8_t rendererKind = 0;
    BatchRendererKind batchKind = BatchRendererKind::None;
    bool castShadows = false;
    bool customProperties = false;
    BatchableRenderer* batchable = nullptr;
};
// The compared part: everything up to and with the renderer kind.
constexpr size_t kObjectStateBytes = offsetof(ForwardObjectInfo, rendererKind) + 1;
static_assert(offsetof(ForwardObjectInfo, lightmapScaleOffset) == 32 && sizeof(Vector4f) == 16 &&
                  offsetof(ForwardObjectInfo, rendererKind) == 48,
              "the compared part of the record lies without gaps");

// Whether any of the six floats is NaN.
inline bool AnyNaN(float a, float b, const Vector4f& v)
{
#if defined(__SSE2__)
    const __m128 pair = _mm_setr_ps(a, b, 0.0f, 0.0f);
    const __m128 four = _mm_setr_ps(v.x, v.y, v.z, v.w);
    return _mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(pair, pair), _mm_cmpunord_ps(four, four))) != 0;
#else
    return std::isnan(a) || std::isnan(b) || std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z) || std::isnan(v.w);
#endif
}

// Whether the record's floats compare as their bytes do: none is NaN (a NaN equals nothing,
// itself included). Asked once per run, of its first object.
inline bool ComparesAsBytes(const ForwardObjectInfo& info)
{
    return !AnyNaN(info.inverseScale, info.lodFade, info.lightmapScaleOffset);
}

// Whether an object carries the same record part of its draw state as its run's first, whose
// floats compare as bytes (ComparesAsBytes): then they compare equal as floats too, and the
// loops' draw-state equality holds without its tolerances; when not, the loops ask it. Bytes
// differ where floats compare equal only for a zero's sign, which the equality then decides.
[[gnu::always_inline]] inline bool SameObjectStateExactly(const ForwardObjectInfo& a, const ForwardObjectInfo& runFirst)
{
#if defined(__SSE2__)
    const auto* pa = reinterpret_cast<const __m128i*>(&a);
    const auto* pb = reinterpret_cast<const __m128i*>(&runFirst);
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(pa), _mm_loadu_si128(pb)),
                      _mm_cmpeq_epi8(_mm_loadu_si128(pa + 1), _mm_loadu_si128(pb + 1))),
        _mm_cmpeq_epi8(_mm_loadu_si128(pa + 2), _mm_loadu_si128(pb + 2)));
    return _mm_movemask_epi8(same) == 0xFFFF && a.rendererKind == runFirst.rendererKind;
#else
    return std::memcmp(&a, &runFirst, kObjectStateBytes) == 0;
#endif
}

// The part of a loop's draw state that comes from the entry and the object's record, the same in
// both loops.
template <class DrawState>
[[gnu::always_inline]] inline void FillObjectDrawState(DrawState& state, const RenderQueueEntry& entry,
                                                       const ForwardObjectInfo& info)
{
    state.rendererKind = info.rendererKind;
    state.transformType = info.transformType;
    state.inverseScale = info.inverseScale;
    state.lodFade = info.lodFade;
    state.material = entry.material;
    state.shader = entry.shader;
    state.subShader = info.subShader;
    state.lightmapIndex = info.lightmapIndex;
    state.lightmapScaleOffset = info.lightmapScaleOffset;
    state.propertyHash = info.propertyHash;
}

// An object's pass words once its enabled passes are known: the first marked, and all of them
// when there are several (such objects do not batch).
inline void MarkFirstAndMultiPass(uint32_t* words, int count, uint32_t firstBit, uint32_t multiBit)
{
    if (count > 0)
        words[0] |= firstBit;
    if (count >= 2)
        for (int i = 0; i < count; ++i)
            words[i] |= multiBit;
}



// A walk's pass items appended through a cursor of its own: through the array, its size and
// storage would be read again after each store the walk makes to its object records (which
// the compiler cannot tell apart from them). The array gets its size from Done and is not to be
// used until then.
class PassItemAppender
{
public:
    explicit PassItemAppender(DynamicArray<ForwardPassItem>& items)
        : m_Items(items), m_Next(items.data() + items.size()), m_End(items.data() + items.capacity())
    {
    }
    PassItemAppender(const PassItemAppender&) = delete;
    PassItemAppender& operator=(const PassItemAppender&) = delete;

    // Room for count more items; false when there is none (the allocator has reported it).
    bool MakeRoom(size_t count)
    {
        if (static_cast<size_t>(m_End - m_Next) >= count)
            return true;
        // By value: the cursor's address must not reach a call, or it would live in memory.
        const Cursor grown = Grow(m_Items, m_Next, count);
        m_Next = grown.next;
        m_End = grown.end;
        return static_cast<size_t>(m_End - m_Next) >= count;
    }
    // The item, when there is room for it.
    void Append(ForwardPassItem item)
    {
        if (MakeRoom(1))
            *m_Next++ = item;
    }
    // Appends count items the caller has made room for.
    void AppendUnchecked(uint32_t objectIndex, const uint32_t* words, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            m_Next[i] = ForwardPassItem{objectIndex, words[i]};
        m_Next += count;
    }
    void Done() { m_Items.ResizeUninitialized(static_cast<size_t>(m_Next - m_Items.data())); }

private:
    struct Cursor
    {
        ForwardPassItem* next;
        ForwardPassItem* end;
    };
    // The cursor after room for count more was asked for; without room the array keeps its
    // items and the cursor has less room than asked.
    [[gnu::noinline]] static Cursor Grow(DynamicArray<ForwardPassItem>& items, ForwardPassItem* next, size_t count)
    {
        const size_t size = static_cast<size_t>(next - items.data());
        items.ResizeUninitialized(size);
        items.Reserve(std::max(size * 2, size + count));
        return Cursor{items.data() + size, items.data() + items.capacity()};
    }

    DynamicArray<ForwardPassItem>& m_Items;
    ForwardPassItem* m_Next;
    ForwardPassItem* m_End;
};

// Appends an object's items for the words of its selection (the one without or with additive
// lights); no room, and the object draws nothing.
inline void AppendSelectedPassItems(PassItemAppender& items, uint32_t objectIndex, const PassSelection& selection,
                                    int words)
{
    const size_t count = selection.passCount[words];
    // Most objects draw one pass.
    if (count == 1)
    {
        items.Append(ForwardPassItem{objectIndex, selection.passWords[words][0]});
        return;
    }
    if (items.MakeRoom(count))
        items.AppendUnchecked(objectIndex, selection.passWords[words], count);
}

static_assert(offsetof(RendererLoopMemo, lightmapScaleOffset) - offsetof(RendererLoopMemo, lightmapIndex) ==
                      offsetof(ForwardObjectInfo, lightmapScaleOffset) - offsetof(ForwardObjectInfo, lightmapIndex) &&
                  offsetof(RendererLoopMemo, propertyHash) - offsetof(RendererLoopMemo, lightmapIndex) ==
                      offsetof(ForwardObjectInfo, propertyHash) - offsetof(ForwardObjectInfo, lightmapIndex) &&
                  offsetof(RendererLoopMemo, rendererKind) - offsetof(RendererLoopMemo, lightmapIndex) ==
                      offsetof(ForwardObjectInfo, rendererKind) - offsetof(ForwardObjectInfo, lightmapIndex) &&
                  offsetof(RendererLoopMemo, batchKind) - offsetof(RendererLoopMemo, lightmapIndex) ==
                      offsetof(ForwardObjectInfo, batchKind) - offsetof(ForwardObjectInfo, lightmapIndex) &&
                  offsetof(RendererLoopMemo, castShadows) - offsetof(RendererLoopMemo, lightmapIndex) ==
                      offsetof(ForwardObjectInfo, castShadows) - offsetof(ForwardObjectInfo, lightmapIndex) &&
                  offsetof(RendererLoopMemo, customProperties) - offsetof(RendererLoopMemo, lightmapIndex) ==
                      offsetof(ForwardObjectInfo, customProperties) - offsetof(ForwardObjectInfo, lightmapIndex) &&
                  offsetof(RendererLoopMemo, batchable) - offsetof(RendererLoopMemo, lightmapIndex) ==
                      offsetof(ForwardObjectInfo, batchable) - offsetof(ForwardObjectInfo, lightmapIndex) &&
                  offsetof(ForwardObjectInfo, batchable) + sizeof(BatchableRenderer*) == sizeof(ForwardObjectInfo),
              "the memo's renderer part is laid out as the object record's, to the record's end");
constexpr size_t kLoopMemoRendererBytes = sizeof(ForwardObjectInfo) - offsetof(ForwardObjectInfo, lightmapIndex);

// The fade value that draws an object without cross-fading.
constexpr float kNoLODFade = 0.999f;

// An entry's subshader when the entry names none and the shader has no forward one: the
// vertex-lit subshader for the object's lightmap state. A shader whose first subshader holds
// only passes without a light mode (unlit shaders: sprites, text, GUI) draws that subshader on
// every path; without this it would vanish from lit cameras. -1 when none fits.
int32_t FindVertexLitSubShader(Shader& shader, bool lightmapped);

// The device's RGBM-lightmap capability: a level (3 and above decode RGBM) and its flag. The
// OpenGL ES and Metal devices leave it off: their lightmaps keep the double-LDR encoding.
struct RGBMLightmapCapability
{
    int32_t level = 0;
    bool enabled = false;
};
RGBMLightmapCapability& GetRGBMLightmapCapability();
// RGBM-encoded lightmaps are decoded on this device.
bool AreRGBMLightmapsSupported();

// The cross-fade of the node's LOD group in this culling; kNoLODFade without a group.
float GetGroupLODFade(CullResults* results, const VisibleNode& node);
inline float GetNodeLODFade(CullResults* results, const VisibleNode& node)
{
    // Most renderers belong to no group: answered without a call.
    if (node.renderer == nullptr || node.renderer->GetLODGroup() == nullptr)
        return kNoLODFade;
    return GetGroupLODFade(results, node);
}

// The results' visible nodes, looked up once for a walk over many entries.
class VisibleNodeRange
{
public:
    explicit VisibleNodeRange(CullResults* results);
    // The index of an entry's node among the visible nodes; -1 when it is not one of them.
    int64_t IndexOf(const VisibleNode* node) const
    {
        // One comparison: below the range the difference wraps past its size (null too, as the
        // range never starts at 0).
        const uintptr_t at = reinterpret_cast<uintptr_t>(node) - m_Begin;
        if (at >= m_Bytes)
            return -1;
        return static_cast<int64_t>(at / sizeof(VisibleNode));
    }

private:
    uintptr_t m_Begin = 0;
    uintptr_t m_Bytes = 0;
};


// The registry's custom renderers met in key order as a loop walks its queues: each is called
// at most once per walk.
class CustomRendererWalk
{
public:
    CustomRendererWalk(CameraRenderLoop& loop);
    // Calls the renderers not called yet whose key is at most `queue`.
    void RunUpTo(int32_t queue);
    // Calls the renderers not called yet whose key is below the loop's range end.
    void RunRest();

private:
    void RunWhile(int32_t limit, bool inclusive);

    CameraRenderLoop& m_Loop;
    bool m_Active = false;
    int32_t m_NextKey = 0;
    size_t m_CalledAtNextKey = 0;
};

// Sort keys of an entry that the comparators share.
inline int16_t EntrySortingLayer(const RenderQueueEntry& entry)
{
    return static_cast<int16_t>(static_cast<uint32_t>(entry.sortingKey) & 0xFFFFu);
}
inline int16_t EntrySortingOrder(const RenderQueueEntry& entry)
{
    return static_cast<int16_t>(static_cast<uint32_t>(entry.sortingKey) >> 16);
}
// A distance that does not compare (a damaged transform) sorts as the farthest.
inline float EntrySortDistance(const RenderQueueEntry& entry)
{
    return std::isnan(entry.sortDistance) ? -INFINITY : entry.sortDistance;
}

// The renderer as the dynamic batch takes it (renderer components are both); null for renderers
// that only draw one by one (intermediate renderers). Inline: the loops ask once per object.
inline BatchableRenderer* GetBatchableRenderer(BaseRenderer& renderer)
{
    // A renderer that is both must say so, or it silently loses batching, and keep the kind its
    // batchable side reports beside it, or its draws join batches of another kind.
    assert(renderer.GetBatchable() == dynamic_cast<BatchableRenderer*>(&renderer));
    assert(renderer.GetBatchable() == nullptr ||
           renderer.GetBatchableKind() == renderer.GetBatchable()->GetBatchKind());
    return renderer.GetBatchable();
}

// Draws one sub-mesh of a renderer at once with the pass applied last.
void DrawRendererNow(GfxDevice& device, const VisibleNode& node, int32_t subMesh, const ShaderChannelMap& channels);

// The renderer's part of the object record, into the memo.
inline void FillLoopMemoRendererPart(const RenderQueueEntry& entry, RendererLoopMemo& memo)
{
    BaseRenderer& renderer = *entry.node->renderer;
    memo.lightmapIndex = renderer.GetLightmapIndex();
    memo.propertyHash = renderer.GetCustomPropertiesHash();
    memo.lightmapScaleOffset =
        entry.staticBatchKey != 0 ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : renderer.GetLightmapTilingOffset();
    memo.batchable = GetBatchableRenderer(renderer);
    memo.batchKind = renderer.GetBatchableKind();
    memo.rendererKind = renderer.GetRendererType();
    memo.castShadows = renderer.GetCastShadows();
    memo.customProperties = renderer.GetCustomProperties() != nullptr;
    memo.inLODGroup = renderer.GetLODGroup() != nullptr;
}

static_assert(offsetof(RenderQueueEntry, staticBatchKey) + sizeof(int32_t) <= offsetof(RenderQueueEntry, queue) + 16 &&
                  offsetof(RenderQueueEntry, subShader) > offsetof(RenderQueueEntry, queue) &&
                  offsetof(RenderQueueEntry, staticBatchKey) > offsetof(RenderQueueEntry, queue),
              "the memo's entry words hold the subshader and the static batch key");

// The miss of SelectThroughMemo, out of the walk's line.
template <class Select>
[[gnu::noinline]] inline const PassSelection& SelectIntoMemo(PassSelectionCache& cache, uint64_t epoch,
                                                             const RenderQueueEntry& entry, bool lightmapped,
                                                             PassSelection& uncached, RendererLoopMemo& memo,
                                                             Select& select)
{
    FillLoopMemoRendererPart(entry, memo);
    PassSelection* found = cache.Find(entry.shader, entry.subShader, lightmapped, select);
    if (found == nullptr)
    {
        memo.epoch = 0;
        uncached = PassSelection();
        select(uncached);
        return uncached;
    }
    memo.epoch = epoch;
    memo.shader = entry.shader;
    std::memcpy(memo.entryFields, &entry.queue, sizeof(memo.entryFields));
    memo.lightmapped = lightmapped;
    memo.selection = found;
    return *found;
}

// An entry's pass selection through its renderer's memo: what the memo holds when it was made
// under this epoch for the same shader, subshader and static batch key, else found in the cache
// (and remembered when the cache holds it). Either way the memo's renderer part is the
// renderer's afterwards. With kLightmappedOfRenderer the lightmap state is the renderer's own
// (IsLightmapped, whose setter clears the memo) and is answered in `lightmapped`; otherwise the
// caller finds it, hands it in, and the memo must hold the same.
template <bool kLightmappedOfRenderer, class Select>
[[gnu::always_inline]] inline const PassSelection& SelectThroughMemo(PassSelectionCache& cache, uint64_t epoch,
                                                                     const RenderQueueEntry& entry, bool& lightmapped,
                                                                     PassSelection& uncached, Select&& select)
{
    RendererLoopMemo& memo = entry.node->renderer->GetLoopMemo();
    uint64_t fields[2];
    std::memcpy(fields, &entry.queue, sizeof(fields));
    // One branch for the four words.
    const uint64_t differs = (memo.epoch ^ epoch) |
                             (reinterpret_cast<uintptr_t>(memo.shader) ^ reinterpret_cast<uintptr_t>(entry.shader)) |
                             (memo.entryFields[0] ^ fields[0]) | (memo.entryFields[1] ^ fields[1]);
    if (differs == 0 && (kLightmappedOfRenderer || memo.lightmapped == lightmapped)) [[likely]]
    {
        lightmapped = memo.lightmapped;
        return *memo.selection;
    }
    if (kLightmappedOfRenderer)
        lightmapped = entry.node->renderer->IsLightmapped();
    return SelectIntoMemo(cache, epoch, entry, lightmapped, uncached, memo, select);
}

// Fills the record's node and renderer part and the fade (all but the light record and
// subshader) from the entry's node and its renderer's memo, which SelectThroughMemo made current.
[[gnu::always_inline]] inline void ReadRendererStateFromMemo(const RenderQueueEntry& entry, CullResults* results,
                                                             ForwardObjectInfo& info)
{
    const VisibleNode& node = *entry.node;
    const RendererLoopMemo& memo = node.renderer->GetLoopMemo();
    info.inverseScale = node.inverseScale;
    info.transformType = node.transformType;
    info.lodFade = memo.inLODGroup ? GetGroupLODFade(results, node) : kNoLODFade;
    std::memcpy(&info.lightmapIndex, &memo.lightmapIndex, kLoopMemoRendererBytes);
}

// The values a draw walk sets on the device before each object's draw: the ambient, the LOD
// fade and inverse scale, and for the vertex-lit walk the identity world matrix. They are set
// again only when they may differ from what the device holds: after the walk set them, as long
// as it did nothing but queue draws on its batch, the device still holds them, and most
// neighbours in a run of equal state carry the same values.
class PerObjectDeviceValues
{
public:
    PerObjectDeviceValues(GfxDevice& device, const RenderSettings* renderSettings, bool identityWorld)
        : m_Device(device), m_RenderSettings(renderSettings), m_IdentityWorld(identityWorld)
    {
    }

    void Set(float lodFade, float inverseScale)
    {
        const uint64_t bits = uint64_t{std::bit_cast<uint32_t>(lodFade)} << 32 | std::bit_cast<uint32_t>(inverseScale);
        if (m_Known && bits == m_Bits)
            return;
        SetNow(lodFade, inverseScale);
        m_Known = true;
        m_Bits = bits;
    }
    // After anything but a draw queued on the batch: a flush, a draw, a pass set-up, custom
    // renderers or custom properties.
    void Forget() { m_Known = false; }

private:
    void SetNow(float lodFade, float inverseScale);

    GfxDevice& m_Device;
    const RenderSettings* m_RenderSettings;
    bool m_IdentityWorld;
    bool m_Known = false;
    uint64_t m_Bits = 0;
};

// The draw walks' open run: the last item joined the batch and nothing was set, drawn or flushed
// since. Queues the items from index on that would only join it too, as the walk itself would
// (the device values, then the batch), while joins(item, entry, record) says one has the run's
// state and nothing else to do; the index of the first it leaves to the walk. Kept out of line so
// that its few values, the batch's write cursor among them, stay in registers; joins is taken by
// value, so that what it holds of the run cannot be touched by the walk's writes and is not read
// again for every item.
template <class Joins>
[[gnu::noinline]] size_t JoinOpenRun(const ForwardPassItem* items, size_t count, size_t index,
                                     const RenderQueueEntry* entries, const ForwardObjectInfo* objects,
                                     RendererBatch& batch, PerObjectDeviceValues& values, Joins joins)
{
    RendererBatch::RunRoom room = batch.OpenRun();
    if (room.next == nullptr)
        return index;
    const BatchRendererKind kind = batch.GetKind();
    // Objects that join carry the bytes of the run's first record, their device values among
    // them: once set for the first, the values hold for the rest.
    bool valuesSet = false;
    for (; index < count; ++index)
    {
        const ForwardPassItem item = items[index];
        const RenderQueueEntry& entry = entries[item.objectIndex];
        const ForwardObjectInfo& info = objects[item.objectIndex];
        if (info.batchable == nullptr || info.customProperties || !joins(item, entry, info))
            break;
        if (!valuesSet)
        {
            values.Set(info.lodFade, info.inverseScale);
            valuesSet = true;
        }
        if (info.batchKind != kind)
            break;
        if (room.next == room.end)
        {
            room = batch.GrowRun(room.next);
            if (room.next == room.end)
                break;
        }
        *room.next++ = BatchInstance{entry.node->worldMatrix, info.batchable, entry.subMesh, info.transformType};
    }
    batch.CloseRun(room.next);
    return index;
}
