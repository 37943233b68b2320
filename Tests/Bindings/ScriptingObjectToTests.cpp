// The lookup of native objects behind wrappers: every member of the family over the missing
// cases, the class test on both paths, liveness, equality and the instance-ID form.
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Tests/Bindings/WrapperTestSupport.h"

#include <string>

namespace
{
namespace ScriptingObjectToTests
{
using wrappertest::MakeWrapper;
using wrappertest::RaisedBy;

struct Member
{
    const char* name;
    int32_t classID;
    Object* (*plain)(ScriptingObject);
    Object* (*orThrow)(ScriptingObject);
};

template <class T, T* (*Plain)(ScriptingObject), T* (*Throw)(ScriptingObject)>
Member MakeMember(const char* name)
{
    return {name, T::kClassID, [](ScriptingObject w) -> Object* { return Plain(w); },
            [](ScriptingObject w) -> Object* { return Throw(w); }};
}

#define KESTO_MEMBER(Class) MakeMember<Class, &ScriptingObjectTo##Class, &ScriptingObjectTo##Class##OrThrow>(#Class)

std::vector<Member> AllMembers()
{
    return {KESTO_MEMBER(Object),         KESTO_MEMBER(GameObject),   KESTO_MEMBER(Component),
            KESTO_MEMBER(Transform),      KESTO_MEMBER(Behaviour),    KESTO_MEMBER(Camera),
            KESTO_MEMBER(Material),       KESTO_MEMBER(Renderer),     KESTO_MEMBER(Texture),
            KESTO_MEMBER(Texture2D),      KESTO_MEMBER(MeshFilter),   KESTO_MEMBER(Mesh),
            KESTO_MEMBER(Shader),         KESTO_MEMBER(TextAsset),    KESTO_MEMBER(Collider2D),
            KESTO_MEMBER(Rigidbody),      KESTO_MEMBER(Collider),     KESTO_MEMBER(BoxCollider),
            KESTO_MEMBER(AudioSource),    KESTO_MEMBER(AudioClip),    KESTO_MEMBER(RenderTexture),
            KESTO_MEMBER(GUILayer),       KESTO_MEMBER(Animator),     KESTO_MEMBER(Light),
            KESTO_MEMBER(MonoBehaviour),  KESTO_MEMBER(LineRenderer), KESTO_MEMBER(Font),
            KESTO_MEMBER(GUITexture),     KESTO_MEMBER(GUIText),      KESTO_MEMBER(GUIElement),
            KESTO_MEMBER(AssetBundle),    KESTO_MEMBER(CharacterController), KESTO_MEMBER(TerrainCollider),
            KESTO_MEMBER(TerrainData),    KESTO_MEMBER(ParticleSystem), KESTO_MEMBER(SpriteRenderer),
            KESTO_MEMBER(Sprite),         KESTO_MEMBER(CanvasRenderer), KESTO_MEMBER(Canvas),
            KESTO_MEMBER(RectTransform),  KESTO_MEMBER(CanvasGroup)};
}
#undef KESTO_MEMBER

// A concrete class that is the member's class or derives from it, and one that does not.
int32_t FittingClass(int32_t classID)
{
    const ClassRecord* own = ClassRegistry::FindClass(classID);
    if (own != nullptr && !own->isAbstract && own->factory != nullptr)
        return classID;
    DynamicArray<int32_t> derived;
    ClassRegistry::CollectDerivedClassIDs(classID, derived, true);
    for (int32_t id : derived)
    {
        // Managers and script components need more of the engine than a bare object.
        if (id != MonoBehaviour::kClassID || classID == MonoBehaviour::kClassID)
            return id;
    }
    return -1;
}

int32_t ForeignClass(int32_t classID)
{
    return classID == GameObject::kClassID ? Transform::kClassID : GameObject::kClassID;
}

bool RaisesMissingObject(const Member& member, ScriptingObject wrapper)
{
    const scriptmath::Raised raised = RaisedBy([&] { member.orThrow(wrapper); });
    return raised.className == "System.NullReferenceException" && raised.message.empty();
}

class ScriptingObjectToTest : public wrappertest::WrapperTest
{
};

TEST_F(ScriptingObjectToTest, EveryMemberAnswersItsClassAndRefusesEveryMissingCase)
{
    const std::vector<Member> members = AllMembers();
    EXPECT_EQ(members.size(), 41u);
    for (const Member& member : members)
    {
        SCOPED_TRACE(member.name);
        const int32_t fitting = FittingClass(member.classID);
        ASSERT_GE(fitting, 0);
        Object* object = Make(fitting);
        Object* foreign = Make(ForeignClass(member.classID));
        Object* gone = Make(fitting);
        const int32_t goneID = gone->GetInstanceID();
        Delete(gone);

        // Found by ID (no cached pointer) and through the cached pointer.
        for (ScriptingObject found : {MakeWrapper(object->GetInstanceID(), nullptr),
                                      MakeWrapper(object->GetInstanceID(), object)})
        {
            EXPECT_EQ(member.plain(found), object);
            EXPECT_EQ(member.orThrow(found), object);
        }

        const std::vector<ScriptingObject> missing = {
            nullptr,                                         // null reference
            MakeWrapper(0, nullptr),                         // never connected
            MakeWrapper(0, object),                          // ID 0 even with a pointer
            MakeWrapper(goneID, nullptr),                    // destroyed
            MakeWrapper(foreign->GetInstanceID(), nullptr),  // another class, by ID
            MakeWrapper(foreign->GetInstanceID(), foreign),  // another class, cached
        };
        if (member.classID == Object::kClassID)
        {
            // Every live object is an Object: the foreign ones are found.
            EXPECT_EQ(member.plain(missing[4]), foreign);
            EXPECT_EQ(member.plain(missing[5]), foreign);
        }
        const size_t missingCount = member.classID == Object::kClassID ? 4 : missing.size();
        for (size_t i = 0; i < missingCount; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(member.plain(missing[i]), nullptr);
            EXPECT_TRUE(RaisesMissingObject(member, missing[i]));
        }
    }
}

TEST_F(ScriptingObjectToTest, ALightPassedAsACameraIsMissingWhetherCachedOrNot)
{
    Object* light = Make(108);
    EXPECT_EQ(ScriptingObjectToCamera(MakeWrapper(light->GetInstanceID(), light)), nullptr);
    EXPECT_EQ(ScriptingObjectToCamera(MakeWrapper(light->GetInstanceID(), nullptr)), nullptr);
    EXPECT_EQ(ScriptingObjectToLight(MakeWrapper(light->GetInstanceID(), light)), light);
}

TEST_F(ScriptingObjectToTest, InstanceIDFormReadsTheWrapperOnly)
{
    Object* transform = Make(Transform::kClassID);
    const int32_t id = transform->GetInstanceID();
    ScriptingObject wrapper = MakeWrapper(id, nullptr);
    EXPECT_EQ(ScriptingObjectToInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingObjectToInstanceID(MakeWrapper(0, nullptr)), 0);
    EXPECT_EQ(ScriptingObjectToInstanceID(wrapper), id);
    Delete(transform);
    EXPECT_EQ(ScriptingObjectToInstanceID(wrapper), id);
    EXPECT_EQ(ScriptingObjectToTransform(wrapper), nullptr);
}

TEST_F(ScriptingObjectToTest, AScriptComponentFoundOnlyByItsIDIsDead)
{
    Object* behaviour = Make(MonoBehaviour::kClassID);
    Object* transform = Make(Transform::kClassID);
    EXPECT_FALSE(IsScriptingObjectAlive(nullptr));
    EXPECT_FALSE(IsScriptingObjectAlive(MakeWrapper(0, nullptr)));
    EXPECT_FALSE(IsScriptingObjectAlive(MakeWrapper(behaviour->GetInstanceID(), nullptr)));
    EXPECT_TRUE(IsScriptingObjectAlive(MakeWrapper(behaviour->GetInstanceID(), behaviour)));
    EXPECT_TRUE(IsScriptingObjectAlive(MakeWrapper(transform->GetInstanceID(), nullptr)));
    // The lookup itself still answers the behaviour by its ID.
    EXPECT_EQ(ScriptingObjectToMonoBehaviour(MakeWrapper(behaviour->GetInstanceID(), nullptr)), behaviour);
}

TEST_F(ScriptingObjectToTest, CompareBaseObjectsTreatsAllDeadWrappersAsNull)
{
    Object* first = Make(Transform::kClassID);
    Object* second = Make(Transform::kClassID);
    Object* gone = Make(Transform::kClassID);
    const int32_t goneID = gone->GetInstanceID();
    Delete(gone);
    ScriptingObject live = MakeWrapper(first->GetInstanceID(), first);
    ScriptingObject sameObject = MakeWrapper(first->GetInstanceID(), nullptr);
    ScriptingObject other = MakeWrapper(second->GetInstanceID(), second);
    ScriptingObject dead = MakeWrapper(goneID, nullptr);
    ScriptingObject neverConnected = MakeWrapper(0, nullptr);

    struct Case
    {
        ScriptingObject lhs;
        ScriptingObject rhs;
        bool equal;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},       {live, nullptr, false},     {nullptr, live, false},
        {dead, nullptr, true},          {neverConnected, nullptr, true}, {dead, neverConnected, true},
        {live, dead, false},            {dead, live, false},        {live, sameObject, true},
        {live, live, true},             {live, other, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(CompareBaseObjects(cases[i].lhs, cases[i].rhs), cases[i].equal);
    }
}
} // namespace
} // namespace ScriptingObjectToTests
