#pragma once
// Translated classes for the script-object tests: stand-ins for engine classes the managed API
// does not declare yet (namespace KestoEngine, in the script image) and small scripts.
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Lintra/LintraObject.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scriptobjects
{
using IEnumerator = System::Collections::IEnumerator;

struct GameObject : KestoEngine::Object
{
    LINTRA_OBJECT(GameObject, KestoEngine::Object)
};
struct Transform : KestoEngine::Component
{
    LINTRA_OBJECT(Transform, KestoEngine::Component)
};
struct Camera : KestoEngine::Behaviour
{
    LINTRA_OBJECT(Camera, KestoEngine::Behaviour)
};
struct Renderer : KestoEngine::Component
{
    LINTRA_OBJECT(Renderer, KestoEngine::Component)
};
struct MeshRenderer : Renderer
{
    LINTRA_OBJECT(MeshRenderer, Renderer)
};
struct Collider : KestoEngine::Component
{
    LINTRA_OBJECT(Collider, KestoEngine::Component)
};
// The engine's own texture classes.
using KestoEngine::RenderTexture;
using KestoEngine::Texture;
struct Collision : lintra::Object
{
    LINTRA_OBJECT(Collision, lintra::Object)
};
struct BitStream : lintra::Object
{
    LINTRA_OBJECT(BitStream, lintra::Object)
};
struct NetworkMessageInfo : lintra::Object
{
    LINTRA_OBJECT(NetworkMessageInfo, lintra::Object)
};

struct IProbe : lintra::Object
{
    LINTRA_OBJECT(IProbe, lintra::Object)
    void Probe();
};

// Records what reached it by name.
struct Receiver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Receiver, KestoEngine::MonoBehaviour)
    int32_t hits;
    bool sawNativeInConstructor;
    void ctor();
    void Probe() {}
    void Hit() { ++hits; }
    void HitWith(lintra::Object* argument);
    void DestroyOwnGameObject();
};
struct OtherReceiver : Receiver
{
    LINTRA_OBJECT(OtherReceiver, Receiver)
};

// Fixed slots.
struct SlotScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(SlotScript, KestoEngine::MonoBehaviour)
    void Update() {}
    void LateUpdate() {}
    void Start() {}
    IEnumerator* Main() { return nullptr; }
    void OnRenderImage(Texture*, Texture*) {}
    void OnAudioFilterRead(lintra::ArrayOf<float>*, int32_t) {}
    void OnTriggerEnter(KestoEngine::Component*) {}
    void OnApplicationQuit() {}
    void OnTransformChanged() {}
};
struct BadSlots : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(BadSlots, KestoEngine::MonoBehaviour)
    void Update(int32_t) {}
    IEnumerator* OnEnable() { return nullptr; }
    IEnumerator* Start() { return nullptr; }
    void OnRenderImage(RenderTexture*) {}
    void OnSerializeNetworkView() {}
    void OnCollisionEnter(Collider*) {}
    void OnApplicationPause(int32_t) {}
    void OnApplicationFocus(bool, bool) {}
    void OnBecameVisible(int32_t) {}
};
struct BaseWithPrivateAwake : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(BaseWithPrivateAwake, KestoEngine::MonoBehaviour)
    void Awake() {}
};
struct DerivedWithoutAwake : BaseWithPrivateAwake
{
    LINTRA_OBJECT(DerivedWithoutAwake, BaseWithPrivateAwake)
};
struct AbstractScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AbstractScript, KestoEngine::MonoBehaviour)
};
struct Unrelated : lintra::Object
{
    LINTRA_OBJECT(Unrelated, lintra::Object)
};
// A script class that shares its name with an engine class.
struct ScriptNamedTransform : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ScriptNamedTransform, KestoEngine::MonoBehaviour)
};
struct Settings : KestoEngine::ScriptableObject
{
    LINTRA_OBJECT(Settings, KestoEngine::ScriptableObject)
    int32_t level;
    void ctor() { level = 7; }
};

// What the scripts recorded, by name.
std::vector<std::string>& ReceivedCalls();
} // namespace scriptobjects
