// libFuzzer driver for the content builder's fields: any scene text's components and assets of
// a few engine classes are made and their "set" lines applied through the objects' own
// transfers, and an asset's own lines (a mesh's geometry, a controller's states) built. The
// fields either hold or are refused with a message naming a line; nothing reads outside what the
// object wrote, and the objects come apart cleanly afterwards. The references that resolve are
// "Self" and "none".

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tools/ContentBuilder/AssetSources.h"
#include "Tools/ContentBuilder/SceneText.h"
#include "Tools/ContentBuilder/StoredFields.h"
#include "Tools/Fuzz/FuzzComponentHolder.h"
#include "Tools/Fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Classes whose making and reading need no device, world or script runtime.
bool IsFuzzedClass(const std::string& name)
{
    for (const char* known : {"ParticleSystem", "ParticleSystemRenderer", "Rigidbody", "BoxCollider", "AudioSource",
                              "Animator", "Camera", "Light", "MeshRenderer", "MeshFilter", "Material", "Mesh",
                              "AnimationClip", "AnimatorController", "TrailRenderer", "WindZone"})
        if (name == known)
            return true;
    return false;
}

Object* MakeObject(const std::string& className)
{
    const int32_t classID = ClassRegistry::FindClassIDByName(className);
    const ClassRecord* record = classID > 0 ? ClassRegistry::FindClass(classID) : nullptr;
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    object->Reset();
    return object;
}

void SetFields(Object& object, const std::vector<Content::SceneField>& fields)
{
    const Content::ReferenceResolver resolve = [&](const std::string& value, int32_t, int32_t& instanceID,
                                                   std::string& problem) {
        if (value == "Self" || value == Content::kNoReference)
        {
            instanceID = value == "Self" ? object.GetInstanceID() : 0;
            return true;
        }
        problem = "names nothing";
        return false;
    };
    std::string problem;
    int32_t line = 0;
    if (!Content::SetStoredFields(object, fields, resolve, problem, line) && (problem.empty() || line < 1))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    fuzz_component_holder::RegisterClassesOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Content::SceneText scene;
    std::string error;
    if (!Content::ReadSceneText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scene", scene, error))
        return 0;
    for (const Content::SceneObject& object : scene.objects)
        for (const Content::SceneComponent& component : object.components)
        {
            if (component.kind != Content::SceneComponentKind::Native || !IsFuzzedClass(component.name))
                continue;
            if (Object* made = MakeObject(component.name))
            {
                SetFields(*made, component.fields);
                DeleteObject(made);
            }
        }
    for (const Content::SceneAsset& asset : scene.assets)
    {
        if (!IsFuzzedClass(asset.className))
            continue;
        Object* made = MakeObject(asset.className);
        if (made == nullptr)
            continue;
        std::string problem;
        int32_t line = 0;
        // No file below a folder that is not there: sources that name one are refused.
        const bool filled = Content::FillAssetFromSource(*made, asset, "/nonexistent-fuzz-data", [](const std::string&) {
            return static_cast<Object*>(nullptr);
        }, problem, line);
        if (!filled && problem.empty())
            std::abort();
        if (filled)
            SetFields(*made, asset.fields);
        DeleteObject(made);
    }
    return 0;
}
