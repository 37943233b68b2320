// The legacy curve binder: binding keys and their set, binding by name to transform channels,
// fields of components and scripts, game-object activity, blend shapes and material properties,
// and the float writes through the bound records.
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Modules/Animation/CurveBindingSet.h"
#include "Modules/Animation/LegacyCurveBinder.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace legacybindertests
{
struct FieldScript : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FieldScript, KestoEngine::MonoBehaviour)
    float speed;
    uint8_t level;
};

using namespace lintra;
LINTRA_CLASS(FieldScript, "Assembly-CSharp.dll", "LegacyBinderTests", "FieldScript", KestoEngine::MonoBehaviour,
             kClassPublic)
    LINTRA_FIELD(speed, kFieldPublic)
    LINTRA_FIELD(level, kFieldPublic)
LINTRA_END()

// The ELF hash as written out, one signed character at a time.
uint32_t PlainElfHash(const std::string& text)
{
    uint32_t h = 0;
    for (char c : text)
    {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

CurveBindingKey Key(const char* path, int32_t classID, const char* attribute, int32_t script = 0)
{
    CurveBindingKey key;
    key.path = path;
    key.classID = classID;
    key.attribute = attribute;
    key.script = script;
    CurveBindingKey::ComputeHash(key);
    return key;
}

TEST(CurveBindingKey, HashIsTheElfHashOfPathAndAttributeAndNeverBelowTwo)
{
    for (const char* path : {"", "Arm", "Body/Arm/Hand/Finger/Tip/Nail", "\xC3\xA9t\xC3\xA9"})
        for (const char* attribute : {"m_LocalPosition", "[1]._TintColor.b", "blendShape.Smile"})
            EXPECT_EQ(Key(path, 4, attribute).hash, PlainElfHash(path) ^ 4u ^ PlainElfHash(attribute))
                << path << " " << attribute;
    // ELF("\x04") is 4 and ELF("\x05") is 5: the combined hashes 0 and 1 are the set's reserved ones.
    EXPECT_EQ(Key("", 4, "\x04").hash, 2u);
    EXPECT_EQ(Key("", 4, "\x05").hash, 2u);
}

TEST(CurveBindingSet, IndicesRunInInsertionOrderAndEqualKeysShareOne)
{
    CurveBindingSet set;
    EXPECT_EQ(set.Insert(Key("A", 4, "m_LocalPosition")), 0);
    EXPECT_EQ(set.Insert(Key("A", 4, "m_LocalRotation")), 1);
    // The same texts at other addresses are the same key.
    const std::string path = "A", attribute = "m_LocalPosition";
    EXPECT_EQ(set.Insert(Key(path.c_str(), 4, attribute.c_str())), 0);
    EXPECT_EQ(set.Insert(Key("A", 114, "m_LocalPosition", 7)), 2);
    EXPECT_EQ(set.Insert(Key("A", 114, "m_LocalPosition", 8)), 3);
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(set.Find(Key("A", 4, "m_LocalRotation")), 1);
    EXPECT_FALSE(set.Find(Key("B", 4, "m_LocalRotation")).has_value());
    // Many keys grow the table without moving any index.
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("Bone" + std::to_string(i));
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(set.Insert(Key(names[static_cast<size_t>(i)].c_str(), 4, "m_LocalScale")), 4 + i);
    EXPECT_EQ(set.Find(Key("Bone1234", 4, "m_LocalScale")), 4 + 1234);
    EXPECT_EQ(set.Find(Key("A", 114, "m_LocalPosition", 8)), 3);
}

class LegacyCurveBinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!lintra::IsInitialized())
            CreateRootScriptingDomain();
        EnsureScriptManagerOverTestAssemblies();
        ASSERT_NE(GetLegacyTypeTreeCache(), nullptr);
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
    MonoBehaviour* AddScript(GameObject& gameObject)
    {
        ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "LegacyBinderTests", "FieldScript");
        EXPECT_NE(klass, nullptr);
        MonoScript* script = FindScriptForClass(klass);
        if (script == nullptr)
        {
            script = CreateMonoScriptForClass(klass);
            m_Made.Adopt(script);
        }
        MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
        gameObject.AddComponentEntry(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
        behaviour->Awaken(AwakeMode::LoadedOnDemand);
        return behaviour;
    }
    Material* MakeMaterial(const char* name)
    {
        Material* material = m_Made.Make<Material>();
        material->SetName(name);
        return material;
    }
    MeshRenderer* AddRenderer(GameObject& gameObject, int32_t materials)
    {
        auto* renderer = m_Made.Make<MeshRenderer>();
        gameObject.AddComponentEntry(renderer);
        renderer->SetMaterialCount(materials);
        for (int32_t i = 0; i < materials; ++i)
            renderer->SetMaterialPPtr(i, PPtr<Material>(MakeMaterial("Shared")));
        return renderer;
    }

    MadeObjects m_Made;
};

TEST_F(LegacyCurveBinderTest, AttributesBindByTheirGrammar)
{
    GameObject* body = MakeGameObject("Body");
    Transform* transform = body->GetTransform();
    MonoBehaviour* script = AddScript(*body);
    MeshRenderer* renderer = AddRenderer(*body, 2);
    auto* skinned = m_Made.Make<SkinnedMeshRenderer>();
    body->AddComponentEntry(skinned);
    auto* mesh = m_Made.Make<Mesh>();
    for (const char* name : {"Frown", "Smile"})
    {
        MeshBlendShapeChannel channel;
        channel.name = name;
        mesh->GetBlendShapeData().channels.push_back(channel);
    }
    skinned->SetMesh(PPtr<Mesh>(mesh));
    auto* skybox = m_Made.Make<Skybox>();
    body->AddComponentEntry(skybox);
    const auto bumpMap = static_cast<uint32_t>(FastPropertyName::FromString("_BumpMap"));
    const auto tint = static_cast<uint32_t>(FastPropertyName::FromString("_TintColor"));
    const auto color = static_cast<uint32_t>(FastPropertyName::FromString("_Color"));
    const auto gloss = static_cast<uint32_t>(FastPropertyName::FromString("_Glossiness"));
    const auto mainTex = static_cast<uint32_t>(FastPropertyName::FromString("_MainTex"));

    struct Case
    {
        int32_t classID;
        ::Object* target;
        const char* attribute;
        bool bound;
        uint32_t kind;
        int32_t slot;
    };
    const Case cases[] = {
        {4, transform, "m_LocalPosition", true, kLegacyLocalPosition, 0},
        {4, transform, "m_LocalRotation", true, kLegacyLocalRotation, 0},
        {4, transform, "m_LocalScale", true, kLegacyLocalScale, 0},
        {4, transform, "m_LocalPosition.x", true, kLegacyFloatField, 0},
        {4, transform, "m_LocalPositionX", false, 0, 0},
        {1, body, "m_IsActive", true, kLegacyGameObjectActive, 0},
        {1, body, "m_Layer", false, 0, 0},
        {137, skinned, "blendShape.Smile", true, kLegacyBlendShapeWeight | (1u << 4), 0},
        {137, skinned, "blendShape.smile", false, 0, 0},
        {137, skinned, "blendShape.Smil", false, 0, 0},
        {21, renderer, "[1]._TintColor.b", true, kLegacyMaterialVectorComponent | (tint << 4) | (2u << 28), 1},
        {21, renderer, "[2]._Color.a", true, kLegacyMaterialVectorComponent | (color << 4) | (3u << 28), 2},
        {21, renderer, "_BumpMap.scale.y", true, kLegacyMaterialScaleOffsetComponent | (bumpMap << 4) | (1u << 28), 0},
        {21, renderer, "_MainTex.scale.x", true, kLegacyMaterialScaleOffsetComponent | (mainTex << 4), 0},
        {21, renderer, "_MainTex.offset.y", true, kLegacyMaterialScaleOffsetComponent | (mainTex << 4) | (3u << 28), 0},
        {21, renderer, "_Color.w", true, kLegacyMaterialVectorComponent | (color << 4) | (3u << 28), 0},
        {21, renderer, "_Color.r", true, kLegacyMaterialVectorComponent | (color << 4), 0},
        {21, renderer, "_Color.xyz", true, kLegacyMaterialVectorComponent | (color << 4), 0},
        {21, renderer, "_Color.rg", false, 0, 0},
        {21, renderer, "_Color.red", false, 0, 0},
        {21, renderer, "_Color.q", false, 0, 0},
        {21, renderer, "[1]_Color", false, 0, 0},
        {21, renderer, "_Glossiness", true, kLegacyMaterialFloat | (gloss << 4), 0},
        {114, script, "speed", true, kLegacyFloatField, 0},
        {114, script, "m_Enabled", true, kLegacyBoolByteField, 0},
        {114, script, "level", false, 0, 0},
        {114, script, "missing", false, 0, 0},
        {45, skybox, "m_CustomSkybox", true, kLegacyMaterialReference, 0},
        {23, renderer, "m_Enabled", true, kLegacyBoolByteField, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        LegacyBoundCurve bound;
        EXPECT_EQ(BindCurveToTarget(c.classID, *c.target, c.attribute, bound), c.bound);
        EXPECT_EQ(bound.kind, c.kind);
        if (c.bound && LegacyKindOf(c.kind) >= kLegacyMaterialFloat)
        {
            EXPECT_EQ(bound.materialSlot, c.slot);
        }
    }

    // Locations point at the values themselves.
    LegacyBoundCurve bound;
    ASSERT_TRUE(BindCurveToTarget(4, *transform, "m_LocalScale", bound));
    EXPECT_EQ(bound.location, &transform->GetLocalScale());
    ASSERT_TRUE(BindCurveToTarget(4, *transform, "m_LocalPosition.y", bound));
    EXPECT_EQ(bound.location, &transform->GetLocalPosition().y);
    ASSERT_TRUE(BindCurveToTarget(114, *script, "speed", bound));
    EXPECT_EQ(bound.location, &static_cast<FieldScript*>(script->GetInstance())->speed);
}

TEST_F(LegacyCurveBinderTest, FloatWritesReachTheirTargets)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* arm = MakeGameObject("Arm", body);
    MonoBehaviour* script = AddScript(*body);
    MeshRenderer* renderer = AddRenderer(*body, 2);
    Material* shared = static_cast<Material*>(renderer->GetMaterial(1));
    auto* skybox = m_Made.Make<Skybox>();
    body->AddComponentEntry(skybox);
    skybox->SetMaterial(shared);

    const auto bind = [](int32_t classID, ::Object& target, const char* attribute) {
        LegacyBoundCurve bound;
        EXPECT_TRUE(BindCurveToTarget(classID, target, attribute, bound)) << attribute;
        bound.target = &target;
        bound.targetInstanceID = target.GetInstanceID();
        return bound;
    };
    // Activity: beyond 0.001 in either direction is on.
    const LegacyBoundCurve active = bind(1, *arm, "m_IsActive");
    for (const auto& [value, expected] : {std::pair{0.0008f, false}, std::pair{-0.01f, true}, std::pair{0.0005f, false},
                                          std::pair{0.002f, true}})
    {
        EXPECT_TRUE(SetBoundCurveFloatValue(active, value));
        EXPECT_EQ(arm->IsActive(), expected) << value;
    }

    EXPECT_TRUE(SetBoundCurveFloatValue(bind(114, *script, "speed"), 2.5f));
    EXPECT_EQ(static_cast<FieldScript*>(script->GetInstance())->speed, 2.5f);

    // The shared material is copied to the renderer on the first write, and that copy is written.
    const LegacyBoundCurve tint = bind(21, *renderer, "[1]._Color.g");
    EXPECT_TRUE(SetBoundCurveFloatValue(tint, 0.25f));
    auto* instance = static_cast<Material*>(renderer->GetMaterial(1));
    ASSERT_NE(instance, shared);
    EXPECT_EQ(instance->GetColor(FastPropertyName::FromString("_Color")).g, 0.25f);
    EXPECT_EQ(shared->GetColor(FastPropertyName::FromString("_Color")).g, 0.0f);
    EXPECT_TRUE(SetBoundCurveFloatValue(tint, 0.5f));
    EXPECT_EQ(static_cast<Material*>(renderer->GetMaterial(1)), instance);
    EXPECT_EQ(instance->GetColor(FastPropertyName::FromString("_Color")).g, 0.5f);
    EXPECT_TRUE(SetBoundCurveFloatValue(bind(21, *renderer, "_Glossiness"), 0.75f));
    EXPECT_EQ(static_cast<Material*>(renderer->GetMaterial(0))->GetFloat(FastPropertyName::FromString("_Glossiness")),
              0.75f);
    EXPECT_TRUE(SetBoundCurveFloatValue(bind(21, *renderer, "_MainTex.offset.x"), 0.125f));
    EXPECT_EQ(static_cast<Material*>(renderer->GetMaterial(0))->GetTextureOffset(FastPropertyName::FromString("_MainTex")).x,
              0.125f);

    // Slots are checked on every write: slot 2 of two, and a negative one, write nothing.
    for (const char* attribute : {"[2]._Glossiness", "[-1]._Glossiness"})
    {
        const LegacyBoundCurve beyond = bind(21, *renderer, attribute);
        EXPECT_FALSE(SetBoundCurveFloatValue(beyond, 1.0f)) << attribute;
    }
    EXPECT_EQ(renderer->GetMaterialCount(), 2);

    // A reference field binds, but a float has nothing to say to it.
    const LegacyBoundCurve reference = bind(45, *skybox, "m_CustomSkybox");
    EXPECT_FALSE(SetBoundCurveFloatValue(reference, 1.0f));
    EXPECT_EQ(skybox->GetMaterial(), shared);
    EXPECT_FALSE(SetBoundCurveFloatValue(LegacyBoundCurve{}, 1.0f));
}
} // namespace legacybindertests
