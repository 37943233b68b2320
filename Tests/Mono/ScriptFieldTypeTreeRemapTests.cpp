// Type trees and reference remapping of script fields.
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Tests/Mono/ScriptFieldTestClasses.h"
#include "Tests/Mono/ScriptObjectsFixture.h"

#include <string>
#include <utility>
#include <vector>

using scriptfields::Everything;
using scriptfields::Inner;
using ManagedTransform = KestoEngine::Component;

namespace
{
ScriptingClass FieldsClass(const char* name)
{
    return TestClass("Fields", name);
}

const TypeTree* Child(const TypeTree& node, const std::string& name)
{
    for (const TypeTree& child : node.m_Children)
        if (std::string(child.m_Name.c_str()) == name)
            return &child;
    return nullptr;
}

std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}

class ScriptFieldTypeTreeTest : public ScriptObjectsTest
{
protected:
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        scriptfields::RegisterRectOffsetHandlers();
    }
    void TearDown() override
    {
        scriptfields::UnregisterRectOffsetHandlers();
        ScriptObjectsTest::TearDown();
    }
    void Build(ScriptingObject instance, ScriptingClass klass)
    {
        TypeTreeBuilder builder(m_Tree, 0, instance, 0);
        builder.BeginField("Base", "MonoBehaviour", nullptr, 0);
        TransferScriptInstance(builder, instance, klass, nullptr);
        builder.EndField();
    }
    TypeTree m_Tree;
};

TEST_F(ScriptFieldTypeTreeTest, NodesGiveNamesTypesSizesAndMetaFlags)
{
    ScriptingClass everything = FieldsClass("Everything");
    auto* instance = static_cast<Everything*>(ScriptingObjectNew(everything));
    Build(instance, everything);
    // Base fields first... every selected field in declaration order, nothing for the rest.
    const std::vector<std::string> names = ChildNames(m_Tree);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "flag");
    EXPECT_EQ(names.back(), "hiddenSerialized");

    struct Expected
    {
        const char* name;
        const char* type;
        int32_t size;
    };
    const Expected simple[] = {
        {"flag", "UInt8", 1},        {"smallSigned", "SInt8", 1},  {"smallByte", "UInt8", 1},
        {"number", "int", 4},        {"single", "float", 4},       {"precise", "double", 8},
        {"text", "string", -1},      {"position", "Vector3f", 12}, {"offset", "Vector2f", 8},
        {"tangent", "Vector4f", 16}, {"area", "Rectf", 16},        {"rotation", "Quaternionf", 16},
        {"matrix", "Matrix4x4f", 64}, {"box", "AABB", 24},         {"tint", "ColorRGBA", 16},
        {"tint32", "ColorRGBA", 4},  {"mask", "BitField", 4},      {"intMode", "int", 4},
        {"byteMode", "UInt8", 1},    {"target", "PPtr<$Component>", 8}, {"inner", "Inner", -1},
        {"pair", "Pair", 9},         {"padding", "RectOffset", 16}, {"numbers", "vector", -1},
        {"inners", "Inner", -1},     {"shorts", "vector", -1},
    };
    for (const Expected& expected : simple)
    {
        const TypeTree* node = Child(m_Tree, expected.name);
        ASSERT_NE(node, nullptr) << expected.name;
        EXPECT_EQ(std::string(node->m_Type.c_str()), expected.type) << expected.name;
        EXPECT_EQ(node->m_ByteSize, expected.size) << expected.name;
        EXPECT_EQ(node->m_MetaFlags & 0x800u, 0x800u) << expected.name;
    }
    EXPECT_EQ(Child(m_Tree, "flag")->m_MetaFlags & 0x900u, 0x900u);
    EXPECT_EQ(Child(m_Tree, "number")->m_MetaFlags & 0x100u, 0u);
    EXPECT_EQ(Child(m_Tree, "area")->m_Version, 2);
    EXPECT_EQ(Child(m_Tree, "tint32")->m_Version, 2);
    EXPECT_EQ(Child(m_Tree, "position")->m_MetaFlags & 0x200000u, 0x200000u);
    EXPECT_EQ(ChildNames(*Child(m_Tree, "matrix"))[1], "e01");
    EXPECT_EQ(ChildNames(*Child(m_Tree, "box")), (std::vector<std::string>{"m_Center", "m_Extent"}));
    EXPECT_EQ(ChildNames(*Child(m_Tree, "target")), (std::vector<std::string>{"m_FileID", "m_PathID"}));
    EXPECT_EQ(ChildNames(*Child(m_Tree, "inner")), (std::vector<std::string>{"number", "label", "target"}));
    EXPECT_EQ(ChildNames(*Child(m_Tree, "padding")),
              (std::vector<std::string>{"m_Left", "m_Right", "m_Top", "m_Bottom"}));

    const TypeTree* bytesArray = Child(*Child(m_Tree, "bytes"), "Array");
    ASSERT_NE(bytesArray, nullptr);
    EXPECT_TRUE(bytesArray->m_IsArray);
    EXPECT_EQ(std::string(Child(*bytesArray, "data")->m_Type.c_str()), "UInt8");
    EXPECT_EQ(std::string(Child(*Child(*Child(m_Tree, "shorts"), "Array"), "data")->m_Type.c_str()), "SInt16");
    EXPECT_EQ(std::string(Child(*Child(*Child(m_Tree, "names"), "Array"), "data")->m_Type.c_str()), "string");
    const TypeTree* innersData = Child(*Child(*Child(m_Tree, "inners"), "Array"), "data");
    ASSERT_NE(innersData, nullptr);
    EXPECT_EQ(std::string(innersData->m_Type.c_str()), "Generic Mono");
    EXPECT_EQ(ChildNames(*innersData), (std::vector<std::string>{"number", "label", "target"}));
    EXPECT_EQ(std::string(Child(*Child(*Child(m_Tree, "text"), "Array"), "data")->m_Type.c_str()), "char");

    // The only change to the instance: a null class-typed nested field gets an object.
    EXPECT_NE(instance->inner, nullptr);
    EXPECT_EQ(instance->numbers, nullptr);
}

TEST_F(ScriptFieldTypeTreeTest, ReferenceTypeNamesAreBuiltInFullForLongClassNames)
{
    ScriptingClass referrer = FieldsClass("LongReferrer");
    Build(ScriptingObjectNew(referrer), referrer);
    const TypeTree* asset = Child(m_Tree, "asset");
    ASSERT_NE(asset, nullptr);
    const std::string expected = std::string("PPtr<$") + scriptfields::kLongClassName + ">";
    ASSERT_GT(expected.size(), 128u);
    EXPECT_EQ(std::string(asset->m_Type.c_str()), expected);
}

class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        visits.emplace_back(instanceID, metaFlags);
        return instanceID == from ? to : instanceID;
    }
    std::vector<std::pair<int32_t, uint32_t>> visits;
    int32_t from = -1;
    int32_t to = -1;
};

class ScriptFieldRemapTest : public ScriptObjectsTest
{
protected:
    ManagedTransform* WrapperOf(const char* name)
    {
        GameObject* gameObject = MakeGameObject(name);
        return static_cast<ManagedTransform*>(CreateOrGetScriptingWrapper(gameObject->GetTransform()));
    }
};

TEST_F(ScriptFieldRemapTest, OnlyReferenceFieldsAreVisitedInOrderAndAnswersAreStoredWithWriteBack)
{
    ScriptingClass everything = FieldsClass("Everything");
    ManagedTransform* first = WrapperOf("First");
    ManagedTransform* second = WrapperOf("Second");
    auto* instance = static_cast<Everything*>(ScriptingObjectNew(everything));
    instance->target = first;
    instance->inner = static_cast<Inner*>(ScriptingObjectNew(FieldsClass("Inner")));
    instance->inner->target = second;
    instance->targets = nullptr;
    instance->number = 5;

    RecordingFunctor functor;
    {
        PPtrRemapper remapper(0, false, functor);
        TransferScriptInstance(remapper, false, instance, everything, nullptr);
    }
    // target, owner, inner.target; the null "targets" array stays null without write-back.
    ASSERT_EQ(functor.visits.size(), 3u);
    EXPECT_EQ(functor.visits[0].first, ScriptingObjectGetInstanceID(first));
    EXPECT_EQ(functor.visits[1].first, 0);
    EXPECT_EQ(functor.visits[2].first, ScriptingObjectGetInstanceID(second));
    for (const auto& visit : functor.visits)
        EXPECT_EQ(visit.second & 0x800u, 0x800u);
    EXPECT_EQ(instance->targets, nullptr);
    EXPECT_EQ(instance->beforeCalls, 1);
    EXPECT_EQ(instance->afterCalls, 0);

    functor.visits.clear();
    functor.from = ScriptingObjectGetInstanceID(first);
    functor.to = ScriptingObjectGetInstanceID(second);
    {
        PPtrRemapper remapper(0, true, functor);
        TransferScriptInstance(remapper, true, instance, everything, nullptr);
    }
    EXPECT_EQ(instance->target, second);
    EXPECT_EQ(instance->inner->target, second);
    EXPECT_EQ(instance->number, 5);
    ASSERT_NE(instance->targets, nullptr);
    EXPECT_EQ(instance->targets->Length(), 0);
    EXPECT_EQ(instance->afterCalls, 1);
}

TEST_F(ScriptFieldRemapTest, AScriptWithoutReferencesNeverCallsTheFunction)
{
    ScriptingClass twenty = FieldsClass("Twenty");
    FieldCommandList list;
    BuildScriptFieldCommands(twenty, {ScriptTransferKind::Remap, 1}, list);
    EXPECT_TRUE(list.commands.empty());
    RecordingFunctor functor;
    PPtrRemapper remapper(0, true, functor);
    TransferScriptInstance(remapper, true, ScriptingObjectNew(twenty), twenty, nullptr);
    EXPECT_TRUE(functor.visits.empty());
}
} // namespace
