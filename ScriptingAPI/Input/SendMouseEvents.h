#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Ray.h"

#include <cstdint>

// Turns the pointer into per-object mouse messages ("OnMouseDown", "OnMouseDrag", "OnMouseUp",
// "OnMouseUpAsButton", "OnMouseEnter", "OnMouseOver", "OnMouseExit"). Once a frame the player
// loop calls DoSendMouseEvents; every screen camera under the pointer is asked, in order of
// depth, for its GUI element, its 3D collider and its 2D collider, three channels of their own.
namespace KestoEngine
{
struct Camera;
struct GameObject;

// What a ray query of the mouse messages found: the game objects of the collider hit and of its
// rigidbody (null when the collider has none).
struct MouseRayHit
{
    GameObject* collider;
    GameObject* rigidbody;
};

// The 3D and the 2D ray query of the mouse messages: given the camera's ray through the pointer,
// the length to cast and the layer mask, whether a collider was hit and, when so, what. The
// physics modules install theirs when they register their scripting classes (the 3D channel
// casts `distance` + 1 as the physics raycast does, the 2D channel intersects its colliders with
// the ray up to `distance`); until then both answer no hit. Null restores that answer.
using MouseRayQuery = bool (*)(const Ray& ray, float distance, int32_t layerMask, MouseRayHit& hit);
void SetMouseRayQuery3D(MouseRayQuery query);
void SetMouseRayQuery2D(MouseRayQuery query);
// Whether a module installed its 2D query (the seam list asks).
bool IsMouseRayQuery2DInstalled();

struct SendMouseEvents : lintra::Object
{
    LINTRA_OBJECT(SendMouseEvents, lintra::Object)

    // The object hit in one channel and the camera it was hit through.
    struct HitInfo
    {
        GameObject* target;
        Camera* camera;

        // Sends `name` to the target, no receiver required.
        void SendMessage(lintra::String* name);
        // Same target and camera by the engine's equality (two missing objects are equal).
        static bool Compare(HitInfo lhs, HitInfo rhs);
        // Present: both target and camera exist.
        static bool op_Implicit(HitInfo exists);
    };

    static constexpr int32_t m_HitIndexGUI = 0;
    static constexpr int32_t m_HitIndexPhysics3D = 1;
    static constexpr int32_t m_HitIndexPhysics2D = 2;
    static constexpr int32_t kChannelCount = 3;

    static lintra::ArrayOf<HitInfo>* m_LastHit;
    static lintra::ArrayOf<HitInfo>* m_MouseDownHit;
    static lintra::ArrayOf<HitInfo>* m_CurrentHit;
    static lintra::ArrayOf<Camera*>* m_Cameras;

    static void StaticConstructor();
    // The player loop's entry: mouseUsed non-zero when the immediate-mode GUI took the mouse this
    // frame (no camera is asked then); skipRTCameras non-zero to leave out cameras that render
    // into textures.
    static void DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras);
    static void SendEvents(int32_t i, HitInfo hit);
};

void LinkSendMouseEventsClasses();
} // namespace KestoEngine
