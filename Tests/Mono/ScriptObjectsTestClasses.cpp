#include "Tests/Mono/ScriptObjectsTestClasses.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace scriptobjects
{
using lintra::kClassAbstract;
using lintra::kClassInterface;
using lintra::kClassPublic;
using lintra::kFieldPublic;
using lintra::kMethodPrivate;
using lintra::kMethodPublic;

// clang-format off
LINTRA_CLASS(GameObject, "Assembly-CSharp.dll", "KestoEngine", "GameObject", KestoEngine::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(Transform, "Assembly-CSharp.dll", "KestoEngine", "Transform", KestoEngine::Component, kClassPublic) LINTRA_END()
LINTRA_CLASS(Camera, "Assembly-CSharp.dll", "KestoEngine", "Camera", KestoEngine::Behaviour, kClassPublic) LINTRA_END()
LINTRA_CLASS(Renderer, "Assembly-CSharp.dll", "KestoEngine", "Renderer", KestoEngine::Component, kClassPublic) LINTRA_END()
LINTRA_CLASS(MeshRenderer, "Assembly-CSharp.dll", "KestoEngine", "MeshRenderer", Renderer, kClassPublic) LINTRA_END()
LINTRA_CLASS(Collider, "Assembly-CSharp.dll", "KestoEngine", "Collider", KestoEngine::Component, kClassPublic) LINTRA_END()
LINTRA_CLASS(Collision, "Assembly-CSharp.dll", "KestoEngine", "Collision", lintra::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(BitStream, "Assembly-CSharp.dll", "KestoEngine", "BitStream", lintra::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(NetworkMessageInfo, "Assembly-CSharp.dll", "KestoEngine", "NetworkMessageInfo", lintra::Object, kClassPublic) LINTRA_END()

LINTRA_CLASS(IProbe, "Assembly-CSharp.dll", "", "IProbe", lintra::Object, kClassPublic | kClassInterface | kClassAbstract)
    LINTRA_INTERFACE_METHOD(Probe)
LINTRA_END()
LINTRA_CLASS(Receiver, "Assembly-CSharp.dll", "", "Receiver", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(hits, kFieldPublic)
    LINTRA_FIELD(sawNativeInConstructor, kFieldPublic)
    LINTRA_IMPLEMENTS(IProbe)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Probe, kMethodPublic)
    LINTRA_METHOD(Hit, kMethodPublic)
    LINTRA_METHOD(HitWith, kMethodPublic)
    LINTRA_METHOD(DestroyOwnGameObject, kMethodPublic)
LINTRA_END()
LINTRA_CLASS(OtherReceiver, "Assembly-CSharp.dll", "", "OtherReceiver", Receiver, kClassPublic) LINTRA_END()
LINTRA_CLASS(SlotScript, "Assembly-CSharp.dll", "Game.Scripts", "SlotScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Update, kMethodPrivate)
    LINTRA_METHOD(LateUpdate, kMethodPrivate)
    LINTRA_METHOD(Start, kMethodPrivate)
    LINTRA_METHOD(Main, kMethodPrivate)
    LINTRA_METHOD(OnRenderImage, kMethodPrivate)
    LINTRA_METHOD(OnAudioFilterRead, kMethodPrivate)
    LINTRA_METHOD(OnTriggerEnter, kMethodPrivate)
    LINTRA_METHOD(OnApplicationQuit, kMethodPrivate)
    LINTRA_METHOD(OnTransformChanged, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(BadSlots, "Assembly-CSharp.dll", "", "BadSlots", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Update, kMethodPrivate)
    LINTRA_METHOD(OnEnable, kMethodPrivate)
    LINTRA_METHOD(Start, kMethodPrivate)
    LINTRA_METHOD(OnRenderImage, kMethodPrivate)
    LINTRA_METHOD(OnSerializeNetworkView, kMethodPrivate)
    LINTRA_METHOD(OnCollisionEnter, kMethodPrivate)
    LINTRA_METHOD(OnApplicationPause, kMethodPrivate)
    LINTRA_METHOD(OnApplicationFocus, kMethodPrivate)
    LINTRA_METHOD(OnBecameVisible, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(BaseWithPrivateAwake, "Assembly-CSharp.dll", "", "BaseWithPrivateAwake", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(Awake, kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(DerivedWithoutAwake, "Assembly-CSharp.dll", "", "DerivedWithoutAwake", BaseWithPrivateAwake, kClassPublic) LINTRA_END()
LINTRA_CLASS(AbstractScript, "Assembly-CSharp.dll", "", "AbstractScript", KestoEngine::MonoBehaviour, kClassPublic | kClassAbstract) LINTRA_END()
LINTRA_CLASS(Unrelated, "Assembly-CSharp.dll", "", "Unrelated", lintra::Object, kClassPublic) LINTRA_END()
LINTRA_CLASS(ScriptNamedTransform, "Assembly-CSharp.dll", "", "Transform", KestoEngine::MonoBehaviour, kClassPublic) LINTRA_END()
LINTRA_CLASS(Settings, "Assembly-CSharp.dll", "", "Settings", KestoEngine::ScriptableObject, kClassPublic)
    LINTRA_FIELD(level, kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

std::vector<std::string>& ReceivedCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Receiver::ctor()
{
    sawNativeInConstructor = m_KestoRuntimeReferenceData.cachedPtr != 0;
}

void Receiver::HitWith(lintra::Object* argument)
{
    ++hits;
    ReceivedCalls().push_back(argument != nullptr ? "argument" : "null");
}

void Receiver::DestroyOwnGameObject()
{
    ReceivedCalls().push_back("DestroyOwnGameObject");
    auto* behaviour = reinterpret_cast<::MonoBehaviour*>(m_KestoRuntimeReferenceData.cachedPtr);
    DestroyObjectChecked(behaviour->GetGameObject(), false);
}
} // namespace scriptobjects
