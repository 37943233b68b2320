// The script attribute classes as the runtime sees them: found by name, derived from
// System.Attribute, with the usage each declares.
#include "Kits/ClassLibrary/System/Attribute.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"

#include <gtest/gtest.h>

namespace
{
namespace ScriptAttributeUsageTests
{
using System::AttributeTargets;

TEST(ScriptAttributeUsage, EveryAttributeDerivesFromAttributeWithItsDeclaredUsage)
{
    constexpr AttributeTargets kAll = AttributeTargets::All;
    constexpr AttributeTargets kClass = AttributeTargets::Class;
    constexpr AttributeTargets kField = AttributeTargets::Field;
    constexpr AttributeTargets kMethod = AttributeTargets::Method;
    constexpr AttributeTargets kParameter = AttributeTargets::Parameter;
    struct Case
    {
        const char* ns;
        const char* name;
        AttributeTargets validOn;
        bool allowMultiple;
        bool inherited;
    };
    const Case cases[] = {
        {"KestoEngine", "RequireComponent", kClass, true, true},
        {"KestoEngine", "DisallowMultipleComponent", kClass, false, false},
        {"KestoEngine", "ExecuteInEditMode", kAll, false, true},
        {"KestoEngine", "SerializeField", kAll, false, true},
        {"KestoEngine", "SerializePrivateVariables", kAll, false, true},
        {"KestoEngine", "HideInInspector", kAll, false, true},
        {"KestoEngine.Serialization", "FormerlySerializedAsAttribute", kField, true, false},
        {"KestoEngine", "PropertyAttribute", kField, false, true},
        {"KestoEngine", "TooltipAttribute", kField, false, true},
        {"KestoEngine", "SpaceAttribute", kField, true, true},
        {"KestoEngine", "RangeAttribute", kField, false, true},
        {"KestoEngine", "TextAreaAttribute", kField, false, true},
        {"KestoEngine", "AddComponentMenu", kAll, false, true},
        {"KestoEngine", "SelectionBaseAttribute", kAll, false, true},
        {"KestoEngine.Internal", "DefaultValueAttribute", kParameter | AttributeTargets::GenericParameter, false, true},
        {"KestoEngine.Internal", "ExcludeFromDocsAttribute", kMethod, false, true},
        {"KestoEngineInternal", "TypeInferenceRuleAttribute", kMethod, false, true},
        {"KestoEngine", "WrapperlessIcall", kAll, false, true},
        {"KestoEngine", "WritableAttribute", kParameter, false, true},
        {"KestoEngine", "NotConvertedAttribute", kClass | AttributeTargets::Property, false, true},
        {"KestoEngine", "NotRenamedAttribute",
         kClass | AttributeTargets::Struct | AttributeTargets::Constructor | kMethod | AttributeTargets::Property | kField |
             AttributeTargets::Interface,
         false, true},
        {"KestoEngine", "AssemblyIsEditorAssembly", kAll, false, true},
    };
    lintra::Image* engine = lintra::FindImage("KestoEngine.dll");
    ASSERT_NE(engine, nullptr);
    for (const Case& c : cases)
    {
        lintra::ClassInfo* klass = lintra::ClassFromName(engine, c.ns, c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_TRUE(lintra::IsSubclassOf(klass, &lintra::ClassStorage<System::Attribute>())) << c.name;
        const System::AttributeUsage usage = System::GetAttributeUsage(klass);
        EXPECT_EQ(usage.validOn, c.validOn) << c.name;
        EXPECT_EQ(usage.allowMultiple, c.allowMultiple) << c.name;
        EXPECT_EQ(usage.inherited, c.inherited) << c.name;
    }
    // NotRenamedAttribute carries itself.
    EXPECT_TRUE(lintra::HasAttribute(lintra::ClassStorage<KestoEngine::NotRenamedAttribute>().attributes,
                                     &lintra::ClassStorage<KestoEngine::NotRenamedAttribute>()));
}

TEST(ScriptAttributeUsage, DefaultValueComparesItsTextAndHashesLikeTheBaseWithoutOne)
{
    auto make = [](const char* text) {
        auto* attribute =
            lintra::New<KestoEngine::DefaultValueAttribute>(&lintra::ClassStorage<KestoEngine::DefaultValueAttribute>());
        attribute->ctor(text != nullptr ? System::StringMembers::FromUTF8(text) : nullptr);
        return attribute;
    };
    EXPECT_TRUE(make("1")->Equals(make("1")));
    EXPECT_FALSE(make("1")->Equals(make("2")));
    EXPECT_FALSE(make(nullptr)->Equals(make("2")));
    EXPECT_TRUE(make(nullptr)->Equals(make(nullptr)));
    EXPECT_EQ(make("1")->GetHashCode(), System::StringMembers::FromUTF8("1")->GetHashCode());
    auto* empty = make(nullptr);
    EXPECT_EQ(empty->GetHashCode(), empty->System::Attribute::GetHashCode());
}
} // namespace
} // namespace ScriptAttributeUsageTests
