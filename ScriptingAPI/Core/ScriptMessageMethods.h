#pragma once

#include "Kits/Lintra/LintraRegistration.h"

#include <type_traits>

// The method names the engine calls on scripts by convention (its fixed script methods and the
// messages it sends to scripts). A script class that declares one of them without registering
// it would never be called; the registration of script classes probes these names so that the
// script bridge can name every such method when the class is linked.
namespace KestoEngine
{
struct ScriptMessageMethods;
struct MonoBehaviour;
struct ScriptableObject;
} // namespace KestoEngine

#define KESTO_SCRIPT_MESSAGE_METHODS(X)                                                                            \
    X(Update) X(LateUpdate) X(FixedUpdate) X(Awake) X(Start) X(Main) X(OnRenderObject) X(OnEnable) X(OnDisable)    \
    X(OnDisableINTERNAL) X(OnRenderImage) X(OnDrawGizmos) X(OnGUI) X(OnValidate) X(OnSerializeNetworkView)         \
    X(OnNetworkInstantiate) X(OnDestroy) X(OnAudioFilterRead) X(OnDidApplyAnimationProperties) X(OnTriggerEnter)   \
    X(OnTriggerExit) X(OnTriggerStay) X(OnCollisionEnter) X(OnCollisionExit) X(OnCollisionStay)                    \
    X(OnCollisionEnter2D) X(OnCollisionExit2D) X(OnCollisionStay2D) X(OnTriggerEnter2D) X(OnTriggerExit2D)         \
    X(OnTriggerStay2D) X(OnJointBreak) X(OnBeforeTransformParentChanged) X(OnTransformParentChanged)               \
    X(OnTransformChildrenChanged) X(OnParticleCollision) X(OnBecameVisible) X(OnBecameInvisible)                   \
    X(OnWillRenderObject) X(OnPreCull) X(OnPostRender) X(OnPreRender) X(OnControllerColliderHit) X(OnAnimatorMove) \
    X(OnAnimatorIK) X(OnServerInitialized) X(OnPlayerConnected) X(OnConnectedToServer) X(OnPlayerDisconnected)     \
    X(OnDisconnectedFromServer) X(OnFailedToConnect) X(OnFailedToConnectToMasterServer)                            \
    X(OnDisconnectedFromMasterServer) X(OnMasterServerEvent) X(OnLevelWasLoaded) X(OnApplicationPause)             \
    X(OnApplicationFocus) X(OnApplicationQuit) X(OnTerrainChanged) X(SetLightmapIndex) X(ShiftLightmapIndex)       \
    X(OnRectTransformRemoved) X(OnRectTransformDimensionsChange) X(OnCanvasGroupChanged)

// A friend of every translated class, so that private declarations are seen as well.
template <>
struct lintra::MemberProbe<KestoEngine::ScriptMessageMethods>
{
    // The name when T itself declares a member of that name (not only a base class); an
    // overloaded name is not seen.
#define KESTO_PROBE_SCRIPT_MESSAGE(method)                                                                          \
    template <class T>                                                                                             \
    static constexpr const char* Probe_##method()                                                                  \
    {                                                                                                              \
        if constexpr (requires { &T::method; })                                                                    \
            return std::is_same_v<typename MemberOwner<decltype(&T::method)>::Type, T> ? #method : nullptr;        \
        else                                                                                                       \
            return nullptr;                                                                                        \
    }
    template <class P>
    struct MemberOwner
    {
        using Type = void;
    };
    template <class C, class M>
    struct MemberOwner<M C::*>
    {
        using Type = C;
    };
    KESTO_SCRIPT_MESSAGE_METHODS(KESTO_PROBE_SCRIPT_MESSAGE)
#undef KESTO_PROBE_SCRIPT_MESSAGE

    template <class T>
    static ProbedMethods Probe()
    {
#define KESTO_PROBED_NAME(method) Probe_##method<T>(),
        static constexpr const char* names[] = {KESTO_SCRIPT_MESSAGE_METHODS(KESTO_PROBED_NAME)};
#undef KESTO_PROBED_NAME
        return ProbedMethods{names, sizeof(names) / sizeof(names[0])};
    }
};

namespace KestoEngine
{
// Found by argument-dependent lookup when a script class is registered.
template <class T>
    requires(std::is_base_of_v<MonoBehaviour, T> || std::is_base_of_v<ScriptableObject, T>)
lintra::ProbedMethods ProbeConventionMethods(T*)
{
    return lintra::MemberProbe<ScriptMessageMethods>::Probe<T>();
}
} // namespace KestoEngine
