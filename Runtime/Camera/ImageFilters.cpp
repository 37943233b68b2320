#include "Runtime/Camera/ImageFilters.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <algorithm>

namespace
{
// Pool sides of -1 are the current camera's.
constexpr int32_t kCameraSide = -1;
constexpr int32_t kDepthFormat24 = 2;
constexpr int32_t kReadWriteLinear = 1;
constexpr int32_t kReadWriteSRGB = 2;

void MarkUpright(Object* texture)
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (texture != nullptr && textures.setUpright != nullptr)
        textures.setUpright(*texture, true);
}

void ReleaseToPool(Object* texture)
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    if (texture != nullptr && textures.releaseTemporary != nullptr)
        textures.releaseTemporary(*texture);
}

void InsertByOrder(std::vector<ImageFilter>& list, const ImageFilter& filter)
{
    const int32_t order = GetComponentOrder(filter.behaviour);
    auto position = list.begin();
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        if (GetComponentOrder(it->behaviour) <= order)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

bool SameFilter(const ImageFilter& a, const ImageFilter& b)
{
    return a.behaviour == b.behaviour && a.render == b.render;
}

// Before a filter writes its target: the old colour is not needed, nor the old depth unless it
// is the source's own (shared while the sizes match) or the back buffer's.
void DiscardBeforeWriting(Object* destination)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetFilterTargetSurfaces(destination, color, depth);
    if (color != nullptr && !color->backBuffer)
        device->DiscardContents(color);
    RenderSurfaceHandle sourceColor = nullptr, sourceDepth = nullptr;
    if (Object* source = GetImageFilterState().source)
        if (const RenderTextureQueries& textures = GetRenderTextureQueries(); textures.getSurfaces != nullptr)
            textures.getSurfaces(*source, sourceColor, sourceDepth);
    if (depth != nullptr && depth != sourceDepth && !depth->backBuffer)
        device->DiscardContents(depth);
}
} // namespace

int32_t GetComponentOrder(const Object* object)
{
    auto* component = const_cast<Component*>(dynamic_cast<const Component*>(object));
    GameObject* gameObject = component != nullptr ? component->GetGameObject() : nullptr;
    if (gameObject == nullptr)
        return -1;
    return gameObject->GetComponentIndex(component);
}

bool CanUseImageFilters()
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    return GetGraphicsCaps().npotRT != 0 && textures.isUsable != nullptr && textures.isUsable();
}

bool& ImageFilters::ErrorLogged()
{
    static bool logged = false;
    return logged;
}

ImageFilters::~ImageFilters()
{
    ReleaseTarget(m_FirstTarget);
    ReleaseTarget(m_SecondTarget);
}

void ImageFilters::Add(const ImageFilter& filter)
{
    InsertByOrder(filter.opaque ? m_OpaqueFilters : m_Filters, filter);
}

void ImageFilters::Remove(const ImageFilter& filter)
{
    std::erase_if(m_OpaqueFilters, [&](const ImageFilter& entry) { return SameFilter(entry, filter); });
    std::erase_if(m_Filters, [&](const ImageFilter& entry) { return SameFilter(entry, filter); });
}

Object* ImageFilters::GetSceneTarget(bool needsIntermediate, bool mustGrabBackBuffer) const
{
    if (m_OpaqueFilters.empty() || (m_Filters.empty() && !needsIntermediate) ||
        (mustGrabBackBuffer && !needsIntermediate))
        return m_FirstTarget;
    return m_SecondTarget;
}

void ImageFilters::Prepare(bool needsIntermediate, bool hdr, int32_t antiAliasing)
{
    if (!HasFilters() && !needsIntermediate)
        return;
    if (!CanUseImageFilters())
    {
        if (!ErrorLogged())
            ReportLogMessage("can't use image filters (npot-RT are not supported or RT are disabled completely)", 0, "",
                             __LINE__, kLogModeError, 0);
        ErrorLogged() = true;
        return;
    }
    // A render that never reached its end-of-frame chain would otherwise keep these for good.
    ReleaseTarget(m_FirstTarget);
    ReleaseTarget(m_SecondTarget);
    const bool linear = IsLinearColorSpace();
    m_FirstTarget = AcquireTarget(true, hdr, linear, antiAliasing);
    const bool opaqueOutputHdr =
        hdr && std::none_of(m_OpaqueFilters.begin(), m_OpaqueFilters.end(),
                            [](const ImageFilter& filter) { return filter.transformsToLDR; });
    m_SecondTarget = AcquireTarget(false, opaqueOutputHdr, linear, antiAliasing);
}

Object* ImageFilters::AcquireTarget(bool depth, bool hdr, bool linear, int32_t antiAliasing)
{
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    GfxDevice* device = GetCurrentGfxDevice();
    if (textures.acquireTemporary == nullptr || device == nullptr)
        return nullptr;
    const int32_t format = hdr ? device->GetDefaultHDRRTFormat() : device->GetDefaultRTFormat();
    Object* texture = textures.acquireTemporary(kCameraSide, kCameraSide, depth ? kDepthFormat24 : 0, format,
                                                linear && !hdr ? kReadWriteSRGB : kReadWriteLinear, antiAliasing);
    MarkUpright(texture);
    return texture;
}

Object* ImageFilters::ReplaceWithLDRTarget(Object* texture, bool linear)
{
    if (texture == nullptr)
        return nullptr;
    Object* replacement = AcquireTarget(false, false, linear, 1);
    ReleaseToPool(texture);
    if (texture == m_FirstTarget)
        m_FirstTarget = replacement;
    else if (texture == m_SecondTarget)
        m_SecondTarget = replacement;
    return replacement;
}

void ImageFilters::ReleaseTarget(Object*& texture)
{
    if (texture == nullptr)
        return;
    ReleaseToPool(texture);
    if (texture == m_FirstTarget)
        m_FirstTarget = nullptr;
    if (texture == m_SecondTarget)
        m_SecondTarget = nullptr;
    texture = nullptr;
}

void ImageFilters::RunFilters(Object* target, bool needsIntermediate, bool opaqueStage, bool mustGrabBackBuffer,
                              bool hdr)
{
    if (!CanUseImageFilters())
        return;
    const RenderTextureQueries& textures = GetRenderTextureQueries();
    const bool linear = IsLinearColorSpace();
    m_FinalTarget = textures.getActive != nullptr ? textures.getActive() : nullptr;

    Object* source = nullptr;
    Object* destination = target;
    if (opaqueStage)
    {
        source = m_FirstTarget;
        if (needsIntermediate || (!m_Filters.empty() && !mustGrabBackBuffer))
            destination = m_SecondTarget;
    }
    else
        source = GetSceneTarget(needsIntermediate, mustGrabBackBuffer);

    ImageFilterState& state = GetImageFilterState();
    const ImageFilterState saved = state;
    state = ImageFilterState{false, source, destination};

    // The list may change under a callback (a filter that disables itself): run over a copy,
    // kept between frames so that a steady chain allocates nothing.
    const std::vector<ImageFilter>& stageList = opaqueStage ? m_OpaqueFilters : m_Filters;
    m_Running.assign(stageList.begin(), stageList.end());
    const std::vector<ImageFilter>& list = m_Running;
    const size_t count = list.size();
    bool chainHdr = hdr;
    Object* spare = nullptr;
    Object* setAside = nullptr;
    Object* src = source;
    for (size_t i = 0; i < count; ++i)
    {
        const ImageFilter& filter = list[i];
        Object* dst = nullptr;
        if (i + 1 == count)
        {
            setAside = spare;
            dst = destination;
        }
        else
        {
            if (filter.transformsToLDR && chainHdr)
            {
                // The scene target may be the spare that goes back to the pool here: later
                // filters must not draw against its depth any more.
                if (spare != nullptr && spare == state.source)
                    state.source = nullptr;
                spare = ReplaceWithLDRTarget(spare, linear);
                chainHdr = false;
            }
            if (spare == nullptr)
                spare = AcquireTarget(false, chainHdr, linear, 1);
            dst = spare;
        }

        state.inFilter = true;
        DiscardBeforeWriting(dst);
        filter.render(filter.behaviour, src, dst);
        state.inFilter = false;

        Object* nextSpare = src;
        if (filter.transformsToLDR && hdr && src != nullptr && !chainHdr)
        {
            if (src == state.source)
                state.source = nullptr;
            ReleaseTarget(src);
            nextSpare = nullptr;
        }
        MarkUpright(nextSpare);
        src = dst;
        spare = nextSpare;
    }

    if (!opaqueStage && needsIntermediate && count == 0)
    {
        BlitCopy(source, target);
        m_FinalTarget = target;
    }
    else if (count != 0)
        m_FinalTarget = destination;

    auto isChainTemporary = [&](Object* texture) {
        return texture != nullptr && texture != m_FirstTarget && texture != m_SecondTarget;
    };
    if (isChainTemporary(spare))
        ReleaseToPool(spare);
    if (isChainTemporary(setAside) && setAside != spare)
        ReleaseToPool(setAside);

    if (!opaqueStage)
    {
        ReleaseTarget(m_FirstTarget);
        if (m_FinalTarget != nullptr && m_FinalTarget == m_SecondTarget)
            m_FinalTarget = nullptr;
        ReleaseTarget(m_SecondTarget);
    }
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->SetSRGBWrite(false);
    state = saved;
}
