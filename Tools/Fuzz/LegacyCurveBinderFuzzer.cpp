// libFuzzer driver for the legacy curve binder: the bytes name curves by text as clips do. The
// first byte picks the class ID (one of the bound classes, or the next four bytes as any ID);
// the rest is split at zero bytes into a path, an attribute and the names of the mesh's blend
// shapes. The curve is bound over a fixed hierarchy (a root with a renderer of two materials, a
// skinned renderer, a skybox and an Animation; "Arm" and "Arm/Hand" below it) and values are
// written through every bound record. Binding never faults, a record's kind is one the binder
// makes, and a transform channel's location is that channel.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animation/Animation.h"
#include "Modules/Animation/CurveBindingSet.h"
#include "Modules/Animation/LegacyCurveBinder.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kClassChoices[] = {1, 4, 21, 23, 25, 45, 111, 114, 137, 0, -1};

template <class T>
T* Make(std::vector<Object*>& made)
{
    T* object = ConstructEngineObject<T>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    object->Reset();
    made.push_back(object);
    return object;
}

GameObject* MakeGameObject(const char* name, GameObject* parent, std::vector<Object*>& made)
{
    auto* gameObject = Make<GameObject>(made);
    gameObject->SetName(name);
    auto* transform = Make<Transform>(made);
    gameObject->AddComponentEntry(transform);
    if (parent != nullptr)
        transform->SetParent(parent->GetTransform(), kDisableTransformMessages);
    return gameObject;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    if (!ClassRegistry::IsRegistered(GameObject::kClassID))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
        ClassRegistry::RunInitializeClassCallbacks();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t at = 1;
    int32_t classID = kClassChoices[data[0] % std::size(kClassChoices)];
    if (data[0] >= 0xF0 && size >= 5)
    {
        std::memcpy(&classID, data + 1, sizeof(classID));
        at = 5;
    }
    std::vector<std::string> texts(1);
    for (; at < size; ++at)
    {
        if (data[at] == 0)
            texts.emplace_back();
        else
            texts.back().push_back(static_cast<char>(data[at]));
    }
    texts.resize(std::max<size_t>(texts.size(), 2));

    std::vector<Object*> made;
    GameObject* root = MakeGameObject("Root", nullptr, made);
    GameObject* arm = MakeGameObject("Arm", root, made);
    MakeGameObject("Hand", arm, made);
    auto* renderer = Make<MeshRenderer>(made);
    root->AddComponentEntry(renderer);
    renderer->SetMaterialCount(2);
    renderer->SetMaterialPPtr(0, PPtr<Material>(Make<Material>(made)));
    auto* skinned = Make<SkinnedMeshRenderer>(made);
    root->AddComponentEntry(skinned);
    auto* mesh = Make<Mesh>(made);
    for (size_t i = 2; i < texts.size(); ++i)
    {
        MeshBlendShapeChannel channel;
        channel.name = texts[i];
        mesh->GetBlendShapeData().channels.push_back(channel);
    }
    skinned->SetMesh(PPtr<Mesh>(mesh));
    auto* skybox = Make<Skybox>(made);
    root->AddComponentEntry(skybox);
    auto* animation = Make<Animation>(made);
    root->AddComponentEntry(animation);

    {
        CurveBindingSet set;
        CurveBindingKey key;
        key.path = texts[0].c_str();
        key.classID = classID;
        key.attribute = texts[1].c_str();
        CurveBindingKey::ComputeHash(key);
        if (key.hash < 2 || set.Insert(key) != 0 || set.Insert(key) != 0)
            __builtin_trap();
        // The same attribute on the root, so that a path that leads nowhere still binds something.
        CurveBindingKey onRoot = key;
        onRoot.path = "";
        CurveBindingKey::ComputeHash(onRoot);
        set.Insert(onRoot);

        std::vector<LegacyBoundCurve> records;
        std::vector<Transform*> animated;
        int32_t changeBits = 0;
        BindCurveBindingSet(set, *root->GetTransform(), records, animated, changeBits);
        if (records.size() != static_cast<size_t>(set.Count()))
            __builtin_trap();
        for (const LegacyBoundCurve& record : records)
        {
            const uint32_t kind = LegacyKindOf(record.kind);
            if (kind == 4 || kind > kLegacyMaterialScaleOffsetComponent || (kind == 0 && record.target != nullptr))
                __builtin_trap();
            if (kind >= kLegacyLocalPosition && kind <= kLegacyLocalScale)
            {
                const auto* transform = static_cast<const Transform*>(record.target);
                const void* expected = kind == kLegacyLocalPosition ? static_cast<const void*>(&transform->GetLocalPosition())
                                       : kind == kLegacyLocalRotation ? static_cast<const void*>(&transform->GetLocalRotation())
                                                                      : static_cast<const void*>(&transform->GetLocalScale());
                if (record.location != expected)
                    __builtin_trap();
            }
            for (float value : {0.0f, 1.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
                SetBoundCurveFloatValue(record, value);
        }
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        DeleteObject(*it);
    return 0;
}
