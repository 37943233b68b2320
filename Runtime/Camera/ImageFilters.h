#pragma once
// A camera's image filters and the temporary targets their chain runs through: the scene is
// drawn into a pooled target, each filter reads the previous one's output and the last writes
// the camera's target. Filters marked opaque run after the opaque queues and the skybox, the
// others at the end of the camera's render.
#include "Runtime/Mono/ScriptBehaviourLists.h"

#include <cstdint>
#include <vector>

class Object;

// The position of a component in its game object's list; -1 without one.
int32_t GetComponentOrder(const Object* component);

class ImageFilters
{
public:
    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;
    ~ImageFilters();

    // Ordered by the component's position; equal positions keep the order of registration.
    void Add(const ImageFilter& filter);
    // Every entry of the same component and callback, from both lists.
    void Remove(const ImageFilter& filter);
    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_Filters.empty(); }
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetFilters() const { return m_Filters; }

    Object* GetFirstTarget() const { return m_FirstTarget; }
    Object* GetSecondTarget() const { return m_SecondTarget; }
    // The target that holds the image after the latest chain; null for the back buffer.
    Object* GetFinalTarget() const { return m_FinalTarget; }
    // The target holding the scene image when the end-of-frame filters start.
    Object* GetSceneTarget(bool needsIntermediate, bool mustGrabBackBuffer) const;

    // Takes the chain's scene target (with depth) and the opaque filters' output target from
    // the pool; logs once per run when render textures cannot be used.
    void Prepare(bool needsIntermediate, bool hdr, int32_t antiAliasing);
    // Runs the opaque or the end-of-frame list into target (null for the screen). The
    // end-of-frame stage hands the scene targets back to the pool.
    void RunFilters(Object* target, bool needsIntermediate, bool opaqueStage, bool mustGrabBackBuffer, bool hdr);

    // Whether the error about unusable render textures was logged in this run (tests reset it).
    static bool& ErrorLogged();

private:
    Object* AcquireTarget(bool depth, bool hdr, bool linear, int32_t antiAliasing);
    Object* ReplaceWithLDRTarget(Object* texture, bool linear);
    void ReleaseTarget(Object*& texture);

    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_Filters;
    // The list a chain runs over.
    std::vector<ImageFilter> m_Running;
    Object* m_FirstTarget = nullptr;
    Object* m_SecondTarget = nullptr;
    Object* m_FinalTarget = nullptr;
};

// Whether the device can run a chain at all: render textures usable and of any size.
bool CanUseImageFilters();

// Lets scripts with "OnRenderImage" join and leave the chain of their game object's camera;
// part of the camera library's registration.
void InstallImageFilterSeams();
