#pragma once

#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/PhysicsQueries.h"

// Raycasters of the physics scenes: a ray from the camera through the pointer, cast as far as
// the camera sees, on the layers the camera draws and the event mask allows. The 3D one
// appends hits nearest first; the 2D one in the 2D query's order, sorted by sprite renderers.
namespace KestoEngine::EventSystems
{
struct PhysicsRaycaster : BaseRaycaster
{
    LINTRA_OBJECT(PhysicsRaycaster, BaseRaycaster)

    static constexpr int32_t kNoEventMaskSet = -1;
    // The depth of a raycaster without a camera.
    static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

    Camera* m_EventCamera;
    int32_t m_EventMask;

    void ctor();

    // Its own camera, else the main camera.
    Camera* get_eventCamera() override;
    virtual int32_t get_depth();
    int32_t get_finalEventMask();
    int32_t get_eventMask() { return m_EventMask; }
    void set_eventMask(int32_t value) { m_EventMask = value; }
    void Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList) override;

    // Reused by every raycaster for the query's hits.
    static PhysicsHitList* s_Hits;

protected:
    // The camera's ray through the pointer and the length it casts; false without a camera.
    bool PointerRay(PointerEventData* eventData, Ray& ray, float& length);
    static PhysicsHitList* Hits();
};

struct Physics2DRaycaster : PhysicsRaycaster
{
    LINTRA_OBJECT(Physics2DRaycaster, PhysicsRaycaster)

    void ctor();
    void Raycast(PointerEventData* eventData, lintra::List<RaycastResult>* resultAppendList) override;
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkPhysicsRaycasterClasses();
} // namespace KestoEngine::EventSystems
