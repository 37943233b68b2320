#include "Runtime/Objects/Instantiate.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Tests/Objects/SceneFixture.h"

namespace
{
// A component holding a value and two references; stands in for its class while a test runs.
class Linker : public BareClass<102>
{
public:
    Linker(MemoryLabel label, ObjectCreationMode mode) : BareClass<102>(label, mode) {}
    KESTO_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        BareClass<102>::Transfer(transfer);
        transfer.Transfer(value, "value");
        transfer.Transfer(target, "target");
        transfer.Transfer(asset, "asset");
    }
    int32_t value = 0;
    PPtr<GameObject> target;
    PPtr<Object> asset;
};
KESTO_IMPLEMENT_OBJECT_TRANSFERS(Linker)

Object* MakeLinker(MemoryLabel label, ObjectCreationMode mode)
{
    return ConstructEngineObject<Linker>(label, mode);
}

class InstantiateTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Record = const_cast<ClassRecord*>(ClassRegistry::FindClass(Linker::kClassID));
        m_Factory = m_Record->factory;
        m_Record->factory = &MakeLinker;
    }
    void TearDown() override
    {
        for (Object* copy : m_Copies)
            if (copy != nullptr)
                DestroyObjectChecked(copy, true);
        m_Record->factory = m_Factory;
        SceneTest::TearDown();
    }
    Object* Keep(Object* copy)
    {
        m_Copies.push_back(copy);
        return copy;
    }

    ClassRecord* m_Record = nullptr;
    ObjectFactory m_Factory = nullptr;
    std::vector<Object*> m_Copies;
};
} // namespace

TEST_F(InstantiateTest, HierarchyIsCopiedWithReferencesRemappedAndAssetsKept)
{
    GameObject* outer = MakeObject("Outer", nullptr, true, false);
    GameObject* root = MakeObject("Root", outer, true, false);
    GameObject* first = MakeObject("First", root, true, false);
    GameObject* second = MakeObject("Second", root, true, false);
    Linker* linker = Make<Linker>();
    first->AddComponentEntry(linker);
    Object* material = Make<Material>();
    linker->value = 7;
    linker->target = second;
    linker->asset = material;
    root->SetHideFlags(1);

    TempRemapTable table;
    GameObject* copy = static_cast<GameObject*>(Keep(CloneObjectGraph(*root, table)));
    ASSERT_NE(copy, nullptr);
    // Three game objects, three transforms and the linker.
    EXPECT_EQ(table.size(), 7u);
    for (Object* source : std::initializer_list<Object*>{root, first, second, linker, first->GetTransform()})
        EXPECT_NE(table.FindClone(source->GetInstanceID()), 0) << source->GetName();
    EXPECT_EQ(table.FindClone(outer->GetInstanceID()), 0);

    Transform* copyTransform = copy->GetTransform();
    EXPECT_EQ(copyTransform->GetParent(), nullptr);
    ASSERT_EQ(copyTransform->GetChildCount(), 2u);
    GameObject* firstCopy = copyTransform->ChildAt(0)->GetGameObject();
    GameObject* secondCopy = copyTransform->ChildAt(1)->GetGameObject();
    EXPECT_EQ(firstCopy->GetName(), "First");
    EXPECT_EQ(copyTransform->ChildAt(1)->GetParent(), copyTransform);
    ASSERT_EQ(firstCopy->GetComponentCount(), 2u);
    Linker* linkerCopy = static_cast<Linker*>(firstCopy->GetComponentAtIndex(1));
    EXPECT_EQ(linkerCopy->value, 7);
    EXPECT_EQ(linkerCopy->target.GetInstanceID(), secondCopy->GetInstanceID());
    EXPECT_EQ(linkerCopy->asset.GetInstanceID(), material->GetInstanceID());
    AwakeClonedObjects(table);
    EXPECT_EQ(copy->GetHideFlags(), 0);
}

TEST_F(InstantiateTest, ComponentCopiesItsGameObjectSubtreeAndNamesItClone)
{
    GameObject* root = MakeObject("Root", nullptr, true, false);
    GameObject* child = MakeObject("Child", root, true, false);
    Linker* linker = Make<Linker>();
    child->AddComponentEntry(linker);
    linker->target = root;

    Object* copy = InstantiateObject(*linker);
    ASSERT_NE(copy, nullptr);
    Linker* linkerCopy = static_cast<Linker*>(copy);
    EXPECT_NE(linkerCopy, linker);
    GameObject* childCopy = linkerCopy->GetGameObject();
    Keep(childCopy);
    EXPECT_EQ(childCopy->GetName(), "Child(Clone)");
    EXPECT_EQ(childCopy->GetTransform()->GetParent(), nullptr);
    // The source parent is outside the copied subtree.
    EXPECT_EQ(linkerCopy->target.GetInstanceID(), root->GetInstanceID());

    Object* again = Keep(InstantiateObject(*childCopy));
    EXPECT_EQ(again->GetName(), "Child(Clone)(Clone)");
}

TEST_F(InstantiateTest, AssetIsCopiedAloneAndPlacedCopiesSitInWorldSpace)
{
    Object* material = Make<Material>();
    const int32_t before = FindObjectsOfClass(Material::kClassID, nullptr, false);
    Object* materialCopy = Keep(InstantiateObject(*material));
    ASSERT_NE(materialCopy, nullptr);
    EXPECT_EQ(FindObjectsOfClass(Material::kClassID, nullptr, false), before + 1);

    GameObject* root = MakeObject("Placed", nullptr, true, false);
    const Vector3f position(1.0f, 2.0f, 3.0f);
    Object* placed = Keep(InstantiateObjectAtAndAwake(*root, position, Quaternionf::identity()));
    ASSERT_NE(placed, nullptr);
    const Vector3f at = static_cast<GameObject*>(placed)->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
}

TEST_F(InstantiateTest, ClassesThatCannotBeProducedAreLeftOutOrGiveNull)
{
    GameObject* root = MakeObject("Holder", nullptr, true, false);
    root->AddComponentEntry(Make<Linker>());
    Linker* detached = Make<Linker>();
    m_Record->factory = nullptr;
    Object* copy = Keep(InstantiateObject(*root));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<GameObject*>(copy)->GetComponentCount(), 1u);
    EXPECT_EQ(InstantiateObject(*detached), nullptr);
}
