// The class attributes that govern adding script components, read the way the engine reads
// them: each class of the chain only about its own attributes, MonoBehaviour excluded.
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/MessageHandlerTable.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>

namespace attributetest
{
namespace AttributeHelperEngineTests
{
using KestoEngine::MonoBehaviour;

// Required types: two plain script classes.
struct Needed : MonoBehaviour
{
    LINTRA_OBJECT(Needed, MonoBehaviour)
};
struct AlsoNeeded : MonoBehaviour
{
    LINTRA_OBJECT(AlsoNeeded, MonoBehaviour)
};
// One RequireComponent, directly on a MonoBehaviour.
struct RequiresDirect : MonoBehaviour
{
    LINTRA_OBJECT(RequiresDirect, MonoBehaviour)
};
struct PlainBase : MonoBehaviour
{
    LINTRA_OBJECT(PlainBase, MonoBehaviour)
};
// One RequireComponent through an intermediate class without attributes.
struct RequiresThroughBase : PlainBase
{
    LINTRA_OBJECT(RequiresThroughBase, PlainBase)
};
// Two RequireComponent attributes on one class.
struct RequiresTwice : MonoBehaviour
{
    LINTRA_OBJECT(RequiresTwice, MonoBehaviour)
};
struct SingleBase : MonoBehaviour
{
    LINTRA_OBJECT(SingleBase, MonoBehaviour)
};
struct SingleDerived : SingleBase
{
    LINTRA_OBJECT(SingleDerived, SingleBase)
};
struct EditBase : MonoBehaviour
{
    LINTRA_OBJECT(EditBase, MonoBehaviour)
};
struct EditDerived : EditBase
{
    LINTRA_OBJECT(EditDerived, EditBase)
};

template <class T>
lintra::Type* TypeOf()
{
    return lintra::ClassGetTypeObject(&lintra::ClassStorage<T>());
}

lintra::Object* RequireNeeded()
{
    return KestoEngine::RequireComponent::New(TypeOf<Needed>());
}

lintra::Object* RequireBoth()
{
    return KestoEngine::RequireComponent::New(TypeOf<Needed>(), nullptr, TypeOf<AlsoNeeded>());
}

// clang-format off
LINTRA_CLASS(Needed, "Assembly-CSharp.dll", "AttributeTest", "Needed", MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(AlsoNeeded, "Assembly-CSharp.dll", "AttributeTest", "AlsoNeeded", MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(RequiresDirect, "Assembly-CSharp.dll", "AttributeTest", "RequiresDirect", MonoBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(KestoEngine::RequireComponent, &RequireNeeded)
LINTRA_END()
LINTRA_CLASS(PlainBase, "Assembly-CSharp.dll", "AttributeTest", "PlainBase", MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(RequiresThroughBase, "Assembly-CSharp.dll", "AttributeTest", "RequiresThroughBase", PlainBase, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(KestoEngine::RequireComponent, &RequireNeeded)
LINTRA_END()
LINTRA_CLASS(RequiresTwice, "Assembly-CSharp.dll", "AttributeTest", "RequiresTwice", MonoBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(KestoEngine::RequireComponent, &RequireBoth)
    LINTRA_ATTR_OBJECT(KestoEngine::RequireComponent, &RequireNeeded)
LINTRA_END()
LINTRA_CLASS(SingleBase, "Assembly-CSharp.dll", "AttributeTest", "SingleBase", MonoBehaviour, lintra::kClassPublic)
    LINTRA_ATTR(KestoEngine::DisallowMultipleComponent)
LINTRA_END()
LINTRA_CLASS(SingleDerived, "Assembly-CSharp.dll", "AttributeTest", "SingleDerived", SingleBase, lintra::kClassPublic)
    LINTRA_ATTR(KestoEngine::DisallowMultipleComponent)
LINTRA_END()
LINTRA_CLASS(EditBase, "Assembly-CSharp.dll", "AttributeTest", "EditBase", MonoBehaviour, lintra::kClassPublic)
    LINTRA_ATTR(KestoEngine::ExecuteInEditMode)
LINTRA_END()
LINTRA_CLASS(EditDerived, "Assembly-CSharp.dll", "AttributeTest", "EditDerived", EditBase, lintra::kClassPublic)
LINTRA_END()
// clang-format on

std::vector<lintra::Type*> Elements(lintra::ArrayOf<lintra::Type*>* array)
{
    if (array == nullptr)
        return {};
    return {array->Elements(), array->Elements() + array->Length()};
}

using KestoEngine::AttributeHelperEngine;

TEST(AttributeHelperEngineTest, RequiredComponentsKeepTheSlotsOnlyForTheCommonCase)
{
    EXPECT_EQ(Elements(AttributeHelperEngine::GetRequiredComponents(TypeOf<RequiresDirect>())),
              (std::vector<lintra::Type*>{TypeOf<Needed>(), nullptr, nullptr}));
    EXPECT_EQ(Elements(AttributeHelperEngine::GetRequiredComponents(TypeOf<RequiresThroughBase>())),
              (std::vector<lintra::Type*>{TypeOf<Needed>()}));
    EXPECT_EQ(Elements(AttributeHelperEngine::GetRequiredComponents(TypeOf<RequiresTwice>())),
              (std::vector<lintra::Type*>{TypeOf<Needed>(), TypeOf<AlsoNeeded>(), TypeOf<Needed>()}));
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<PlainBase>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(nullptr), nullptr);
}

TEST(AttributeHelperEngineTest, TheMostBasicClassForbiddingASecondInstanceAnswers)
{
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<SingleDerived>()),
              TypeOf<SingleBase>());
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<SingleBase>()),
              TypeOf<SingleBase>());
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<PlainBase>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<MonoBehaviour>()), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(nullptr), nullptr);
}

TEST(AttributeHelperEngineTest, EditModeIsInheritedFromAMarkedBase)
{
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<EditDerived>()));
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<EditBase>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<PlainBase>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<MonoBehaviour>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(nullptr));
}

TEST(AttributeHelperEngineTest, TypeInferenceRuleNamesItsRule)
{
    auto* attribute = lintra::New<KestoEngine::TypeInferenceRuleAttribute>(
        &lintra::ClassStorage<KestoEngine::TypeInferenceRuleAttribute>());
    attribute->ctor(KestoEngine::TypeInferenceRules::TypeReferencedBySecondArgument);
    EXPECT_EQ(System::StringMembers::ToUTF8(attribute->ToString()), "TypeReferencedBySecondArgument");
}

// The engine with a script manager over the test classes, so that adding components asks the
// managed helper.
void EnsureScriptManager()
{
    EnsureScriptManagerOverTestAssemblies();
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager->GetCommonClasses().getRequiredComponents == kNullScriptingMethod)
        manager->Awaken(AwakeMode::ManagerFromCode);
}

class ScriptComponentRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureScriptManager();
        m_GameObject = CreateGameObjectWithComponents("Rules", "Transform", nullptr);
        ASSERT_NE(m_GameObject, nullptr);
    }
    void TearDown() override
    {
        DestroyObjectChecked(m_GameObject, true);
        for (MonoScript* script : m_Scripts)
            DeleteObject(script);
    }

    template <class T>
    Component* Add(std::string& error)
    {
        return AddComponentWithRequirements(*m_GameObject, ::MonoBehaviour::kClassID, &lintra::ClassStorage<T>(), error);
    }
    template <class T>
    int CountScripts()
    {
        int count = 0;
        for (size_t i = 0; i < m_GameObject->GetComponentCount(); ++i)
        {
            Component* component = m_GameObject->GetComponentAtIndex(i);
            if (ComponentMatchesScriptingClass(*component, &lintra::ClassStorage<T>()))
                ++count;
        }
        return count;
    }

    GameObject* m_GameObject = nullptr;
    std::vector<MonoScript*> m_Scripts;
};

TEST_F(ScriptComponentRules, RequiredComponentsAreAddedFirst)
{
    // A required script class is added through its script asset.
    for (ScriptingClassPtr klass : {&lintra::ClassStorage<Needed>(), &lintra::ClassStorage<AlsoNeeded>()})
    {
        if (MonoManagerFindScriptForClass(klass) == nullptr)
        {
            m_Scripts.push_back(MonoManagerCreateScriptForClass(klass));
            ASSERT_NE(m_Scripts.back(), nullptr);
        }
    }
    std::string error;
    ASSERT_NE(Add<RequiresDirect>(error), nullptr) << error;
    EXPECT_EQ(CountScripts<Needed>(), 1);
    EXPECT_EQ(CountScripts<RequiresDirect>(), 1);

    ASSERT_NE(Add<RequiresTwice>(error), nullptr) << error;
    EXPECT_EQ(CountScripts<AlsoNeeded>(), 1);
    EXPECT_EQ(CountScripts<Needed>(), 1);
}

TEST_F(ScriptComponentRules, ASecondComponentOfAForbiddingClassIsRefused)
{
    std::string error;
    ASSERT_NE(Add<SingleDerived>(error), nullptr) << error;
    const size_t count = m_GameObject->GetComponentCount();
    error.clear();
    EXPECT_EQ(Add<SingleBase>(error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(m_GameObject->GetComponentCount(), count);
    EXPECT_NE(Add<PlainBase>(error), nullptr) << error;
}
} // namespace attributetest
} // namespace AttributeHelperEngineTests
