#include "Modules/Animation/LegacyCurveBinder.h"

#include "Modules/Animation/CurveBindingSet.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Foundation/Utilities/StringUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kMaterialClassID = 21;
constexpr const char* kBlendShapePrefix = "blendShape.";
// A value counts as "on" for bool-like targets beyond this.
constexpr float kBoolThreshold = 0.001f;

LegacyTypeTreeCache* s_TypeTreeCache = nullptr;

const StartupShutdownRegistration s_TypeTreeCacheRegistration(&CreateLegacyTypeTreeCache, &DestroyLegacyTypeTreeCache);

// The first component deriving from the class; for scripts the behaviour running the script.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int32_t classID, int32_t script)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromChecked(gameObject.GetComponentClassIDAtIndex(i), classID))
            continue;
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr)
            continue;
        if (classID == MonoBehaviour::kClassID && script != 0 &&
            static_cast<MonoBehaviour*>(component)->GetScript().GetInstanceID() != script)
            continue;
        return component;
    }
    return nullptr;
}

bool BindMaterialAttribute(const char* attribute, LegacyBoundCurve& bound)
{
    int32_t slot = 0;
    const char* name = attribute;
    if (attribute[0] == '[')
    {
        const char* dot = std::strchr(attribute, '.');
        if (dot == nullptr)
            return false;
        // Slots past any renderer's count are refused on every write; only keep the number sane.
        long number = std::strtol(attribute + 1, nullptr, 10);
        slot = static_cast<int32_t>(std::clamp<long>(number, -1, INT32_MAX));
        name = dot + 1;
    }
    const char* dot = std::strchr(name, '.');
    uint32_t kind = kLegacyMaterialFloat;
    uint32_t component = 0;
    std::string property;
    if (*name == '\0' || dot == nullptr)
        property = name;
    else
    {
        property.assign(name, static_cast<size_t>(dot - name));
        const size_t length = std::strlen(attribute);
        const char last = attribute[length - 1];
        switch (dot[1])
        {
        case 'r':
            if (dot + 2 != attribute + length)
                return false;
            [[fallthrough]];
        case 'x':
            kind = kLegacyMaterialVectorComponent;
            component = 0;
            break;
        case 'g':
        case 'y':
            kind = kLegacyMaterialVectorComponent;
            component = 1;
            break;
        case 'b':
        case 'z':
            kind = kLegacyMaterialVectorComponent;
            component = 2;
            break;
        case 'a':
        case 'w':
            kind = kLegacyMaterialVectorComponent;
            component = 3;
            break;
        case 'o':
            kind = kLegacyMaterialScaleOffsetComponent;
            component = last == 'x' ? 2 : 3;
            break;
        case 's':
            kind = kLegacyMaterialScaleOffsetComponent;
            component = last == 'x' ? 0 : 1;
            break;
        default:
            return false;
        }
    }
    // The kind word keeps 24 bits of the property; names outside that range cannot be bound.
    const int32_t propertyID = FastPropertyName::FromString(property.c_str());
    if (propertyID < 0 || static_cast<uint32_t>(propertyID) >= kLegacyPropertyIDLimit)
        return false;
    bound.kind = kind | (static_cast<uint32_t>(propertyID) << 4) | (component << 28);
    bound.materialSlot = slot;
    bound.location = nullptr;
    return true;
}

// The tree of a native class, made once per concrete class: offsets depend on the object's own
// layout, not on the base class a curve names.
const TypeTree* CachedTypeTree(Object& object)
{
    if (s_TypeTreeCache == nullptr)
        return nullptr;
    const int32_t classID = object.GetClassID();
    auto found = s_TypeTreeCache->find(classID);
    if (found != s_TypeTreeCache->end())
        return found->second;
    auto* tree = new TypeTree();
    GenerateTypeTree(object, *tree, 0);
    s_TypeTreeCache->emplace(classID, tree);
    return tree;
}

bool BindTypeTreeField(Object& target, const char* attribute, LegacyBoundCurve& bound)
{
    const bool isScript = IsDerivedFromChecked(target.GetClassID(), MonoBehaviour::kClassID);
    ScriptingObject instance = isScript ? static_cast<MonoBehaviour&>(target).GetInstance() : nullptr;
    if (isScript && instance == nullptr)
        return false;
    std::unique_ptr<TypeTree> scriptTree;
    const TypeTree* tree = nullptr;
    if (isScript)
    {
        scriptTree = std::make_unique<TypeTree>();
        GenerateTypeTree(target, *scriptTree, 0);
        tree = scriptTree.get();
    }
    else
        tree = CachedTypeTree(target);
    if (tree == nullptr)
        return false;
    const TypeTree* node = TypeTree::FindNodeByPath(*tree, attribute);
    if (node == nullptr)
        return false;
    void* location = nullptr;
    if (node->m_ByteOffset >= 0)
        location = reinterpret_cast<uint8_t*>(&target) + node->m_ByteOffset;
    else if (isScript)
    {
        if (node->m_DirectPtr == nullptr)
            return false;
        const intptr_t offset =
            static_cast<const uint8_t*>(node->m_DirectPtr) - reinterpret_cast<const uint8_t*>(instance);
        if (offset < 0 || offset >= ScriptingClassGetInstanceSize(ScriptingObjectGetClass(instance)))
            return false;
        location = node->m_DirectPtr;
    }
    else
        return false;

    uint32_t kind = kLegacyUnbound;
    if (node->m_Type == "float")
        kind = kLegacyFloatField;
    else if (node->m_Type == "bool")
        kind = kLegacyBoolByteField;
    else if (node->m_Type == "UInt8" && (node->m_MetaFlags & kMetaAnimatesAsBool) != 0)
        kind = kLegacyBoolByteField;
    else if (node->m_Type == "PPtr<Material>")
        kind = kLegacyMaterialReference;
    else if (node->m_Type == "PPtr<Sprite>")
        kind = kLegacySpriteReference;
    else
        return false;
    bound.kind = kind;
    bound.location = location;
    return true;
}

bool IsMarked(const std::vector<Transform*>& marked, const Transform* transform)
{
    return std::binary_search(marked.begin(), marked.end(), transform);
}

// Depth first: a marked transform stands for its whole branch.
void CollectAnimatedTransforms(Transform& transform, const std::vector<Transform*>& marked,
                               std::vector<Transform*>& animated)
{
    if (IsMarked(marked, &transform))
    {
        animated.push_back(&transform);
        return;
    }
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.ChildAt(i))
            CollectAnimatedTransforms(*child, marked, animated);
}
} // namespace

LegacyTypeTreeCache* GetLegacyTypeTreeCache()
{
    return s_TypeTreeCache;
}

void CreateLegacyTypeTreeCache()
{
    if (s_TypeTreeCache == nullptr)
        s_TypeTreeCache = new LegacyTypeTreeCache();
}

void DestroyLegacyTypeTreeCache()
{
    if (s_TypeTreeCache == nullptr)
        return;
    for (auto& [classID, tree] : *s_TypeTreeCache)
        delete tree;
    delete s_TypeTreeCache;
    s_TypeTreeCache = nullptr;
}

bool BindCurveToTarget(int32_t classID, Object& target, const char* attribute, LegacyBoundCurve& bound)
{
    bound.location = nullptr;
    bound.materialSlot = 0;
    bound.kind = kLegacyUnbound;
    if (classID == SkinnedMeshRenderer::kClassID && BeginsWith(attribute, kBlendShapePrefix) &&
        target.GetClassID() == SkinnedMeshRenderer::kClassID)
    {
        Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
        const int32_t index = mesh != nullptr ? mesh->GetBlendShapeIndex(attribute + std::strlen(kBlendShapePrefix)) : -1;
        if (index >= 0 && static_cast<uint32_t>(index) < (1u << 28))
        {
            bound.kind = kLegacyBlendShapeWeight | (static_cast<uint32_t>(index) << 4);
            return true;
        }
    }
    else if (classID == kGameObjectClassID)
    {
        if (std::strcmp(attribute, "m_IsActive") == 0)
        {
            bound.kind = kLegacyGameObjectActive;
            return true;
        }
    }
    else if (classID == Transform::kClassID)
    {
        // The transform keeps its local values as plain fields; the sampler writes them in place.
        auto& transform = static_cast<Transform&>(target);
        if (std::strcmp(attribute, "m_LocalPosition") == 0)
        {
            bound.kind = kLegacyLocalPosition;
            bound.location = const_cast<Vector3f*>(&transform.GetLocalPosition());
            return true;
        }
        if (std::strcmp(attribute, "m_LocalScale") == 0)
        {
            bound.kind = kLegacyLocalScale;
            bound.location = const_cast<Vector3f*>(&transform.GetLocalScale());
            return true;
        }
        if (std::strcmp(attribute, "m_LocalRotation") == 0)
        {
            bound.kind = kLegacyLocalRotation;
            bound.location = const_cast<Quaternionf*>(&transform.GetLocalRotation());
            return true;
        }
    }
    else if (classID == kMaterialClassID)
        return BindMaterialAttribute(attribute, bound);
    return BindTypeTreeField(target, attribute, bound);
}

bool SetBoundCurveFloatValue(const LegacyBoundCurve& bound, float value)
{
    const bool on = std::fabs(value) > kBoolThreshold;
    switch (LegacyKindOf(bound.kind))
    {
    case kLegacyFloatField:
        *static_cast<float*>(bound.location) = value;
        return true;
    case kLegacyBoolByteField:
        *static_cast<uint8_t*>(bound.location) = on ? 1 : 0;
        return true;
    case kLegacyBlendShapeWeight:
        static_cast<SkinnedMeshRenderer*>(bound.target)->SetBlendShapeWeight(LegacyBlendShapeIndexOf(bound.kind), value);
        return true;
    case kLegacyGameObjectActive:
        static_cast<GameObject*>(bound.target)->SetActive(on);
        return true;
    case kLegacyMaterialFloat:
    case kLegacyMaterialVectorComponent:
    case kLegacyMaterialScaleOffsetComponent:
    {
        auto* renderer = static_cast<Renderer*>(bound.target);
        if (bound.materialSlot < 0 || bound.materialSlot >= renderer->GetMaterialCount())
            return false;
        // A slot without a material has nothing to animate (it would instance the default one).
        Material* held = renderer->GetMaterial(bound.materialSlot);
        if (held == nullptr)
            return false;
        Material* material = renderer->GetMaterialInstance(bound.materialSlot);
        if (material == nullptr)
            return false;
        const auto property = static_cast<int32_t>(LegacyPropertyIDOf(bound.kind));
        const auto component = static_cast<int>(LegacyComponentOf(bound.kind));
        switch (LegacyKindOf(bound.kind))
        {
        case kLegacyMaterialFloat:
            material->SetFloat(property, value);
            break;
        case kLegacyMaterialVectorComponent:
            material->SetVectorComponent(property, component, value);
            break;
        default:
            material->SetTextureScaleOffsetComponent(property, component, value);
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

void BindCurveBindingSet(const CurveBindingSet& set, Transform& root, std::vector<LegacyBoundCurve>& boundCurves,
                         std::vector<Transform*>& animatedTransforms, int32_t& changeBits)
{
    boundCurves.assign(static_cast<size_t>(set.Count()), LegacyBoundCurve{});
    animatedTransforms.clear();
    changeBits = 0;
    // The animated mark: a sorted list of the transforms that received a channel.
    std::vector<Transform*> marked;
    for (const auto& [key, index] : set)
    {
        LegacyBoundCurve& record = boundCurves[static_cast<size_t>(index)];
        record = LegacyBoundCurve{};
        Transform* animated = *key.path == '\0' ? &root : Transform::FindRelativeTransformWithPath(&root, key.path);
        GameObject* gameObject = animated != nullptr ? animated->GetGameObject() : nullptr;
        if (gameObject == nullptr)
            continue;
        Object* target = nullptr;
        if (key.classID == kGameObjectClassID)
            target = gameObject;
        else
        {
            const int32_t classID = key.classID == kMaterialClassID ? Renderer::kClassID : key.classID;
            target = FindComponentOfClassOrScript(*gameObject, classID, key.script);
        }
        if (target == nullptr)
            continue;
        LegacyBoundCurve bound;
        if (!BindCurveToTarget(key.classID, *target, key.attribute, bound))
            continue;
        if (key.classID == Transform::kClassID)
        {
            auto* transform = static_cast<Transform*>(target);
            const auto at = std::lower_bound(marked.begin(), marked.end(), transform);
            if (at == marked.end() || *at != transform)
                marked.insert(at, transform);
            if (BeginsWith(key.attribute, "m_LocalRotation"))
                changeBits |= kLegacyChangeRotation;
            if (BeginsWith(key.attribute, "m_LocalPosition"))
                changeBits |= kLegacyChangePosition;
            if (BeginsWith(key.attribute, "m_LocalScale"))
                changeBits |= kLegacyChangeScale;
        }
        record.targetInstanceID = target->GetInstanceID();
        record.location = bound.location;
        record.materialSlot = bound.materialSlot;
        record.kind = bound.kind;
        record.target = target;
    }
    CollectAnimatedTransforms(root, marked, animatedTransforms);
}
