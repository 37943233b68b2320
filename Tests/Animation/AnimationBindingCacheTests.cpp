// The animation binding cache: zlib's hashes, field tables of native classes and scripts, the
// value writes and the custom bindings registered by renderers and scripts.
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Modules/Animation/AnimationBindingCache.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace bindingcachetests
{
// A stand-in of the engine's material class (found by name), and the scripts animated here.
struct Material : KestoEngine::Object
{
    LINTRA_OBJECT(Material, KestoEngine::Object)
};
struct HelperScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(HelperScript, KestoEngine::MonoBehaviour)
    float unused;
};
struct AnimatedScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AnimatedScript, KestoEngine::MonoBehaviour)
    float speed;
    bool visible;
    uint8_t level;
    KestoEngine::Vector3 offset;
    Material* material;
    HelperScript* helper;
};

using namespace lintra;
LINTRA_CLASS(Material, "Assembly-CSharp.dll", "BindingTests", "Material", KestoEngine::Object, kClassPublic)
LINTRA_END()
LINTRA_CLASS(HelperScript, "Assembly-CSharp.dll", "BindingTests", "HelperScript", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(unused, kFieldPublic)
LINTRA_END()
LINTRA_CLASS(AnimatedScript, "Assembly-CSharp.dll", "BindingTests", "AnimatedScript", KestoEngine::MonoBehaviour,
             kClassPublic)
    LINTRA_FIELD(speed, kFieldPublic)
    LINTRA_FIELD(visible, kFieldPublic)
    LINTRA_FIELD(level, kFieldPublic)
    LINTRA_FIELD(offset, kFieldPublic)
    LINTRA_FIELD(material, kFieldPublic)
    LINTRA_FIELD(helper, kFieldPublic)
LINTRA_END()

uint32_t ZlibCrc(const std::string& text)
{
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                                       static_cast<uInt>(text.size())));
}

TEST(AnimationPathHash, NamesHashAsZlibsCrc32)
{
    for (const char* name : {"", "m_IsActive", "m_Color.r", "Hips/Spine/Chest", "\xC3\xA9t\xC3\xA9"})
        EXPECT_EQ(ComputeCrc32(name), ZlibCrc(name)) << name;
    EXPECT_NE(BuildCrc32Table(), nullptr);
}

TEST(AnimationPathHash, PathsPutSlashesBetweenNamesButNotBelowTheRoot)
{
    EXPECT_EQ(FinishPathHash(kPathHashRootState), 0u);
    const uint32_t hips = AppendPathHash(kPathHashRootState, "Hips");
    const uint32_t spine = AppendPathHash(hips, "Spine");
    EXPECT_EQ(FinishPathHash(hips), ZlibCrc("Hips"));
    EXPECT_EQ(FinishPathHash(spine), ZlibCrc("Hips/Spine"));
    EXPECT_EQ(FinishPathHash(AppendPathHash(spine, "Chest")), ZlibCrc("Hips/Spine/Chest"));
    EXPECT_EQ(FinishPathHash(AppendNameHash(AppendNameHash(kPathHashRootState, '.', "m_Color"), '.', "r")),
              ZlibCrc("m_Color.r"));
}

TEST(PropertyKindFromTypeNode, FloatsBoolsAndFlaggedBytesAreAnimatable)
{
    struct Case
    {
        const char* type;
        uint32_t metaFlags;
        int32_t kind;
    };
    for (const Case& c : {Case{"float", 0, kCurveTargetFloat}, Case{"bool", 0, kCurveTargetBoolByte},
                          Case{"UInt8", kMetaAnimatesAsBool, kCurveTargetBoolByte}, Case{"UInt8", 0, 0},
                          Case{"float", kMetaNotAnimated, 0}, Case{"bool", kMetaNotAnimated, 0}, Case{"int", 0, 0},
                          Case{"double", 0, 0}})
    {
        TypeTree node;
        node.m_Type = c.type;
        node.m_MetaFlags = c.metaFlags;
        EXPECT_EQ(PropertyKindFromTypeNode(node), c.kind) << c.type << " " << std::hex << c.metaFlags;
    }
}

// A custom binding that records its calls.
struct RecordingBinding : IAnimationBinding
{
    int32_t result = kBoundTypeFloat;
    int binds = 0;
    float written = -1.0f;
    float ReadFloat(const CurveTarget& target) override { return static_cast<float>(target.address); }
    void WriteFloat(const CurveTarget&, float value) override { written = value; }
    void WriteReference(const CurveTarget&, int32_t) override {}
    int32_t ReadReference(const CurveTarget&) override { return 0; }
    bool ParseAttribute(const std::string&, bool, GenericBinding&) override { return false; }
    int32_t Bind(::Object&, const GenericBinding& binding, CurveTarget& inOut) override
    {
        ++binds;
        inOut.address = binding.attribute;
        return result;
    }
};

// Puts a custom type's slot back when the test ends.
class SlotGuard
{
public:
    explicit SlotGuard(int32_t type)
        : m_Type(type), m_Binding(GetCustomAnimationBinding(type)), m_ClassID(GetCustomAnimationBindingClassID(type))
    {
    }
    ~SlotGuard() { RegisterCustomAnimationBinding(m_ClassID, m_Type, m_Binding); }

private:
    int32_t m_Type;
    IAnimationBinding* m_Binding;
    int32_t m_ClassID;
};

class AnimationBindingCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!lintra::IsInitialized())
            CreateRootScriptingDomain();
        EnsureScriptManagerOverTestAssemblies();
        ASSERT_NE(GetAnimationBindingCache(), nullptr);
        m_Cache = GetAnimationBindingCache();
    }

    GameObject* MakeGameObject(const char* name, GameObject* parent = nullptr)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        gameObject->SetName(name);
        Transform* transform = m_Made.Make<Transform>();
        gameObject->AddComponentEntry(transform);
        if (parent != nullptr)
            transform->SetParent(parent->GetTransform(), kDisableTransformMessages);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->SetActive(true);
        return gameObject;
    }
    MonoScript* ScriptFor(const char* className)
    {
        ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "BindingTests", className);
        EXPECT_NE(klass, nullptr) << className;
        if (MonoScript* existing = FindScriptForClass(klass))
            return existing;
        MonoScript* script = CreateMonoScriptForClass(klass);
        m_Made.Adopt(script);
        return script;
    }
    MonoBehaviour* AddScript(GameObject& gameObject, const char* className)
    {
        MonoScript* script = ScriptFor(className);
        MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
        gameObject.AddComponentEntry(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
        behaviour->Awaken(AwakeMode::LoadedOnDemand);
        return behaviour;
    }
    GenericBinding ScriptBinding(const char* attribute, const char* className = "AnimatedScript", uint8_t isPPtr = 0)
    {
        GenericBinding binding;
        binding.path = ComputeCrc32("Child");
        binding.attribute = ComputeCrc32(attribute);
        binding.script = PPtr<::Object>(ScriptFor(className)->GetInstanceID());
        binding.classID = MonoBehaviour::kClassID;
        binding.isPPtrCurve = isPPtr;
        return binding;
    }
    static AnimatedScript* Instance(MonoBehaviour* behaviour) { return static_cast<AnimatedScript*>(behaviour->GetInstance()); }

    AnimationBindingCache* m_Cache = nullptr;
    MadeObjects m_Made;
};

TEST_F(AnimationBindingCacheTest, ScriptFieldsBindThroughOneSortedTablePerScriptClass)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* first = MakeGameObject("Child", root);
    GameObject* second = MakeGameObject("Other", root);
    MonoBehaviour* a = AddScript(*first, "AnimatedScript");
    MonoBehaviour* b = AddScript(*second, "AnimatedScript");
    ASSERT_NE(Instance(a), nullptr);
    AnimationBindingCache::ClearScriptTables();

    struct Case
    {
        const char* attribute;
        uint8_t isPPtr;
        int32_t result;
        int32_t kind;
    };
    const Case cases[] = {
        {"speed", 0, kBoundTypeFloat, kCurveTargetFloat},
        {"visible", 0, kBoundTypeBool, kCurveTargetBoolByte},
        {"offset.y", 0, kBoundTypeFloat, kCurveTargetFloat},
        {"material", 1, 21, kCurveTargetScriptReference},
        // A plain byte is no bool; a field of a script class never binds; kinds must agree.
        {"level", 0, -1, 0},
        {"helper", 1, -1, 0},
        {"material", 0, -1, 0},
        {"speed", 1, -1, 0},
        {"missing", 0, -1, 0},
    };
    for (const Case& c : cases)
    {
        CurveTarget target{1, 99, nullptr, nullptr};
        const GenericBinding binding = ScriptBinding(c.attribute, "AnimatedScript", c.isPPtr);
        const int32_t result = c.isPPtr != 0 ? m_Cache->BindObjectReference(binding, *first->GetTransform(), target)
                                             : m_Cache->BindGeneric(binding, *first->GetTransform(), target);
        EXPECT_EQ(result, c.result) << c.attribute;
        EXPECT_EQ(target.kind, c.kind) << c.attribute;
        if (c.result == -1 && c.isPPtr == 0 && std::string(c.attribute) == "material")
        {
            EXPECT_EQ(target.target, nullptr) << "a refused record clears the target";
        }
    }
    ASSERT_EQ(m_Cache->GetScriptTables().size(), 1u);

    // The second behaviour reuses the table; offsets are relative to each instance.
    CurveTarget target;
    GenericBinding speed = ScriptBinding("speed");
    ASSERT_EQ(m_Cache->BindGeneric(speed, *second->GetTransform(), target), kBoundTypeFloat);
    EXPECT_EQ(m_Cache->GetScriptTables().size(), 1u);
    EXPECT_EQ(target.target, b);
    EXPECT_TRUE(SetCurveTargetFloat(target, 2.5f));
    EXPECT_FALSE(SetCurveTargetFloat(target, 2.5f));
    EXPECT_EQ(Instance(b)->speed, 2.5f);
    EXPECT_EQ(Instance(a)->speed, 0.0f);
    EXPECT_EQ(GetCurveTargetFloat(target), 2.5f);

    // Another script class gets a table of its own; clearing frees them.
    AddScript(*second, "HelperScript");
    ASSERT_EQ(m_Cache->BindGeneric(ScriptBinding("unused", "HelperScript"), *second->GetTransform(), target),
              kBoundTypeFloat);
    EXPECT_EQ(m_Cache->GetScriptTables().size(), 2u);
    GetGlobalCallbacks()[GlobalCallbacks::kAnimationBindings].Invoke();
    EXPECT_TRUE(m_Cache->GetScriptTables().empty());
}

TEST_F(AnimationBindingCacheTest, AScriptBindingWithoutItsBehaviourOrScriptFails)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* child = MakeGameObject("Child", root);
    AddScript(*child, "HelperScript");
    CurveTarget target{1, 5, nullptr, nullptr};
    EXPECT_EQ(m_Cache->BindGeneric(ScriptBinding("speed"), *child->GetTransform(), target), -1);
    EXPECT_EQ(target.kind, 0);
    GenericBinding noScript = ScriptBinding("unused", "HelperScript");
    noScript.script = PPtr<::Object>(root->GetInstanceID());
    target.kind = 5;
    EXPECT_EQ(m_Cache->BindGeneric(noScript, *child->GetTransform(), target), -1);
    EXPECT_EQ(target.kind, 0);
}

TEST_F(AnimationBindingCacheTest, ScriptReferencesAndBooleansAreWrittenAsTheirKinds)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* child = MakeGameObject("Child", root);
    MonoBehaviour* behaviour = AddScript(*child, "AnimatedScript");
    CurveTarget flag;
    ASSERT_EQ(m_Cache->BindGeneric(ScriptBinding("visible"), *child->GetTransform(), flag), kBoundTypeBool);
    struct Case
    {
        float value;
        uint8_t stored;
    };
    for (const Case& c : {Case{0.002f, 1}, Case{-0.0008f, 0}, Case{0.0005f, 0}, Case{-0.5f, 1}, Case{1.0f, 1}})
    {
        SetCurveTargetFloat(flag, c.value);
        EXPECT_EQ(*reinterpret_cast<uint8_t*>(flag.address), c.stored) << c.value;
        EXPECT_EQ(GetCurveTargetFloat(flag), c.stored != 0 ? 1.0f : 0.0f);
    }
    EXPECT_FALSE(SetCurveTargetFloat(flag, 3.0f)) << "the byte already holds 1";
    EXPECT_TRUE(SetCurveTargetFloat(flag, 0.0f));

    // An object-reference field holds the wrapper of the object whose instance ID is written.
    CurveTarget reference;
    ASSERT_EQ(m_Cache->BindObjectReference(ScriptBinding("material", "AnimatedScript", 1), *child->GetTransform(),
                                           reference),
              21);
    EXPECT_EQ(GetCurveTargetReference(reference), 0);
    EXPECT_TRUE(SetCurveTargetReference(reference, root->GetInstanceID()));
    EXPECT_NE(Instance(behaviour)->material, nullptr);
    EXPECT_EQ(GetCurveTargetReference(reference), root->GetInstanceID());
    EXPECT_FALSE(SetCurveTargetReference(reference, root->GetInstanceID()));
    EXPECT_TRUE(SetCurveTargetReference(reference, 0));
    EXPECT_EQ(Instance(behaviour)->material, nullptr);
}

TEST_F(AnimationBindingCacheTest, ActivityAndNativeFieldsBindByClass)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* child = MakeGameObject("Child", root);
    MonoBehaviour* behaviour = AddScript(*child, "HelperScript");

    GenericBinding active;
    active.attribute = ComputeCrc32("m_IsActive");
    active.classID = GameObject::kClassID;
    CurveTarget target;
    EXPECT_EQ(m_Cache->BindGeneric(active, *root->GetTransform(), target), -1) << "the root's own activity";
    EXPECT_EQ(target.kind, 0);
    active.path = ComputeCrc32("Child");
    ASSERT_EQ(m_Cache->BindGeneric(active, *child->GetTransform(), target), kBoundTypeBool);
    EXPECT_EQ(target.kind, kCurveTargetGameObjectActive);
    EXPECT_EQ(target.target, child);
    EXPECT_EQ(GetCurveTargetFloat(target), 1.0f);
    EXPECT_FALSE(SetCurveTargetFloat(target, 0.0f));
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(GetCurveTargetFloat(target), 0.0f);
    SetCurveTargetFloat(target, 1.0f);
    EXPECT_TRUE(child->IsActive());

    // A native behaviour's "m_Enabled" byte animates as a bool through the class's table.
    GenericBinding enabled;
    enabled.path = active.path;
    enabled.attribute = ComputeCrc32("m_Enabled");
    enabled.classID = Behaviour::kClassID;
    ASSERT_EQ(m_Cache->BindGeneric(enabled, *child->GetTransform(), target), kBoundTypeBool);
    EXPECT_EQ(target.kind, kCurveTargetBoolByte);
    EXPECT_EQ(target.target, behaviour);
    EXPECT_NE(m_Cache->GetClassTable(Behaviour::kClassID), nullptr);

    // Native object references are the custom bindings' work; a missing component never
    // builds a table; animator curves drive the animator.
    enabled.isPPtrCurve = 1;
    EXPECT_EQ(m_Cache->BindObjectReference(enabled, *child->GetTransform(), target), -1);
    GenericBinding missing = enabled;
    missing.isPPtrCurve = 0;
    missing.classID = 108; // a light
    EXPECT_EQ(m_Cache->BindGeneric(missing, *child->GetTransform(), target), -1);
    EXPECT_EQ(m_Cache->GetClassTable(108), nullptr);
    GenericBinding animator = missing;
    animator.classID = 95;
    target = {};
    EXPECT_EQ(m_Cache->BindGeneric(animator, *child->GetTransform(), target), kBoundTypeFloat);
    EXPECT_EQ(target.kind, 0);
}

TEST_F(AnimationBindingCacheTest, CustomBindingsServeTheirTypesOnly)
{
    GameObject* root = MakeGameObject("Root");
    GameObject* child = MakeGameObject("Child", root);
    MonoBehaviour* behaviour = AddScript(*child, "HelperScript");
    SpriteRenderer* renderer = m_Made.Make<SpriteRenderer>();
    child->AddComponentEntry(renderer);

    // The sprite renderer's binding, registered by its class initialisation.
    GenericBinding sprite;
    sprite.path = ComputeCrc32("Child");
    sprite.classID = SpriteRenderer::kClassID;
    sprite.customType = kCustomBindingSprite;
    sprite.isPPtrCurve = 1;
    CurveTarget target{7, 3, nullptr, nullptr};
    EXPECT_EQ(m_Cache->BindObjectReference(sprite, *child->GetTransform(), target), 213);
    EXPECT_EQ(target.kind, kCustomBindingSprite);
    EXPECT_EQ(target.target, renderer);
    EXPECT_EQ(GetCurveTargetReference(target), 0);
    const CurveTarget untouched{7, 3, nullptr, nullptr};
    target = untouched;
    EXPECT_EQ(m_Cache->BindObjectReference(sprite, *root->GetTransform(), target), -1);
    EXPECT_EQ(target.address, 7u) << "a failed custom binding leaves the target alone";
    EXPECT_EQ(target.kind, 3);

    // The scripts' enabled flag.
    GenericBinding enabled = ScriptBinding("m_Enabled", "HelperScript");
    enabled.customType = kCustomBindingMonoBehaviour;
    GenericBinding parsed;
    ASSERT_TRUE(GetCustomAnimationBinding(kCustomBindingMonoBehaviour)->ParseAttribute("m_Enabled", false, parsed));
    EXPECT_EQ(parsed.attribute, ComputeCrc32("m_Enabled"));
    ASSERT_EQ(m_Cache->BindGeneric(enabled, *child->GetTransform(), target), kBoundTypeBool);
    EXPECT_EQ(target.target, behaviour);
    EXPECT_EQ(GetCurveTargetFloat(target), 1.0f);
    SetCurveTargetFloat(target, 0.0005f);
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(GetCurveTargetFloat(target), 0.0f);
    SetCurveTargetFloat(target, -0.5f);
    EXPECT_TRUE(behaviour->GetEnabled());
    GenericBinding otherScript = ScriptBinding("m_Enabled", "AnimatedScript");
    otherScript.customType = kCustomBindingMonoBehaviour;
    EXPECT_EQ(m_Cache->BindGeneric(otherScript, *child->GetTransform(), target), -1) << "script not on the object";
    // A stored binding naming a class its custom type does not serve binds nothing.
    GenericBinding transformEnabled = enabled;
    transformEnabled.classID = Transform::kClassID;
    EXPECT_EQ(m_Cache->BindGeneric(transformEnabled, *child->GetTransform(), target), -1) << "a transform is no script";
    GenericBinding scriptSprite = sprite;
    scriptSprite.classID = MonoBehaviour::kClassID;
    EXPECT_EQ(m_Cache->BindObjectReference(scriptSprite, *child->GetTransform(), target), -1) << "a script is no sprite";

    // Unregistered, out-of-range and replaced types.
    SlotGuard guard22(22);
    SlotGuard guard19(19);
    RegisterCustomAnimationBinding(0, 19, nullptr);
    GenericBinding custom = sprite;
    custom.isPPtrCurve = 0;
    for (int32_t type : {19, 25, 27, 30, 255})
    {
        custom.customType = static_cast<uint8_t>(type);
        EXPECT_EQ(m_Cache->BindGeneric(custom, *child->GetTransform(), target), -1) << type;
    }
    RecordingBinding first;
    RecordingBinding second;
    AnimationBindingCache::RegisterCustomBinding(*m_Cache, 25, 22, &first);
    AnimationBindingCache::RegisterCustomBinding(*m_Cache, 25, 22, &second);
    custom.customType = 22;
    custom.attribute = 41;
    ASSERT_EQ(m_Cache->BindGeneric(custom, *child->GetTransform(), target), kBoundTypeFloat);
    EXPECT_EQ(first.binds, 0);
    EXPECT_EQ(second.binds, 1);
    EXPECT_EQ(target.binding, &second);
    EXPECT_EQ(target.kind, 22);
    EXPECT_EQ(GetCurveTargetFloat(target), 41.0f);
    EXPECT_FALSE(SetCurveTargetFloat(target, 0.25f));
    EXPECT_EQ(second.written, 0.25f);
    second.result = -1;
    target = untouched;
    EXPECT_EQ(m_Cache->BindGeneric(custom, *child->GetTransform(), target), -1);
    EXPECT_EQ(target.address, 7u);
}

TEST_F(AnimationBindingCacheTest, BindingsRegisteredBeforeTheCacheExistsAreInIt)
{
    SlotGuard guard(19);
    DestroyAnimationBindingCache();
    ASSERT_EQ(GetAnimationBindingCache(), nullptr);
    RecordingBinding early;
    RegisterCustomAnimationBinding(Transform::kClassID, 19, &early);
    CreateAnimationBindingCache();
    AnimationBindingCache* cache = GetAnimationBindingCache();
    ASSERT_NE(cache, nullptr);
    GameObject* root = MakeGameObject("Root");
    GenericBinding binding;
    binding.classID = Transform::kClassID;
    binding.customType = 19;
    CurveTarget target;
    EXPECT_EQ(cache->BindGeneric(binding, *root->GetTransform(), target), kBoundTypeFloat);
    EXPECT_EQ(early.binds, 1);
    // The cache is back in the callback array.
    const CallbackArray& callbacks = GetGlobalCallbacks()[GlobalCallbacks::kAnimationBindings];
    EXPECT_EQ(callbacks.SlotAt(0), &AnimationBindingCache::ClearScriptTables);
}
} // namespace bindingcachetests
