// System.Attribute's equality, the usage an attribute class declares and what it does to
// inherited lookups, and System.Security.SecurityException found by name.
#include "Kits/ClassLibrary/System/Attribute.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/ClassLibrary/System/Security/SecurityException.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace attributes
{
using namespace System;
namespace SM = System::StringMembers;

// No usage of its own: any target, single, inherited.
struct Plain : Attribute
{
    LINTRA_OBJECT(Plain, Attribute)
    String* name;
    int32_t level;
};
// Given many times, seen by derived classes.
struct Many : Attribute
{
    LINTRA_OBJECT(Many, Attribute)
    String* name;
};
// Derives its usage from Many.
struct ManyDerived : Many
{
    LINTRA_OBJECT(ManyDerived, Many)
};
// Seen only on the class that carries it.
struct Local : Attribute
{
    LINTRA_OBJECT(Local, Attribute)
};

struct Base : Object
{
    LINTRA_OBJECT(Base, Object)
};
struct Derived : Base
{
    LINTRA_OBJECT(Derived, Base)
};
struct Quiet : Base
{
    LINTRA_OBJECT(Quiet, Base)
};

// clang-format off
LINTRA_CLASS(Plain, "Tests.dll", "Attributes", "Plain", Attribute, lintra::kClassPublic)
    LINTRA_FIELD(name, lintra::kFieldPublic)
    LINTRA_FIELD(level, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(Many, "Tests.dll", "Attributes", "Many", Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(AttributeUsageAttribute, (&DeclareUsage<AttributeTargets::Class | AttributeTargets::Field, true, true>))
    LINTRA_FIELD(name, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(ManyDerived, "Tests.dll", "Attributes", "ManyDerived", Many, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(Local, "Tests.dll", "Attributes", "Local", Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(AttributeUsageAttribute, (&DeclareUsage<AttributeTargets::Class, false, false>))
LINTRA_END()
LINTRA_CLASS(Base, "Tests.dll", "Attributes", "Base", Object, lintra::kClassPublic)
    LINTRA_ATTR(Plain, "base")
    LINTRA_ATTR(Many, "base")
    LINTRA_ATTR(Local)
LINTRA_END()
LINTRA_CLASS(Derived, "Tests.dll", "Attributes", "Derived", Base, lintra::kClassPublic)
    LINTRA_ATTR(Plain, "derived")
    LINTRA_ATTR(Many, "derived")
LINTRA_END()
LINTRA_CLASS(Quiet, "Tests.dll", "Attributes", "Quiet", Base, lintra::kClassPublic)
LINTRA_END()
// clang-format on

Plain* MakePlain(const char* name, int32_t level)
{
    auto* attribute = lintra::New<Plain>(&lintra::ClassStorage<Plain>());
    attribute->name = name != nullptr ? SM::FromUTF8(name) : nullptr;
    attribute->level = level;
    return attribute;
}

template <class T>
Type* TypeOf()
{
    return lintra::ClassGetTypeObject(&lintra::ClassStorage<T>());
}

// "Attributes.Plain:derived" for each attribute found.
std::vector<std::string> Found(Type* type, Type* attributeType, bool inherit)
{
    std::vector<std::string> found;
    lintra::ArrayOf<Object*>* attributes = TypeMembers::GetCustomAttributes(type, attributeType, inherit);
    for (int32_t i = 0; i < attributes->Length(); ++i)
    {
        Object* attribute = attributes->Elements()[i];
        std::string text = lintra::ClassFullName(attribute->klass);
        if (auto* plain = lintra::As<Plain>(attribute))
            text += ":" + SM::ToUTF8(plain->name);
        else if (auto* many = lintra::As<Many>(attribute))
            text += ":" + SM::ToUTF8(many->name);
        found.push_back(text);
    }
    return found;
}

TEST(ClassLibraryAttribute, EqualWhenClassAndEveryFieldAgree)
{
    Plain* first = MakePlain("a", 1);
    struct Case
    {
        Object* other;
        bool equal;
    };
    const Case cases[] = {
        {first, true},
        {MakePlain("a", 1), true},
        {MakePlain("b", 1), false},
        {MakePlain("a", 2), false},
        {MakePlain(nullptr, 1), false},
        {lintra::New<Many>(&lintra::ClassStorage<Many>()), false},
        {SM::FromUTF8("a"), false},
        {nullptr, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(first->Equals(c.other), c.equal) << (c.other != nullptr ? lintra::ClassFullName(c.other->klass) : "null");
        if (c.equal)
        {
            EXPECT_EQ(first->GetHashCode(), c.other->GetHashCode());
        }
    }
    EXPECT_TRUE(MakePlain(nullptr, 0)->Equals(MakePlain(nullptr, 0)));
}

TEST(ClassLibraryAttribute, UsageIsDeclaredInheritedOrDefault)
{
    struct Case
    {
        const lintra::ClassInfo* klass;
        AttributeTargets validOn;
        bool allowMultiple;
        bool inherited;
    };
    const Case cases[] = {
        {&lintra::ClassStorage<Plain>(), AttributeTargets::All, false, true},
        {&lintra::ClassStorage<Many>(), AttributeTargets::Class | AttributeTargets::Field, true, true},
        {&lintra::ClassStorage<ManyDerived>(), AttributeTargets::Class | AttributeTargets::Field, true, true},
        {&lintra::ClassStorage<Local>(), AttributeTargets::Class, false, false},
        {&lintra::ClassStorage<AttributeUsageAttribute>(), AttributeTargets::Class, false, true},
        // Not an attribute class at all: the default.
        {&lintra::ClassStorage<Base>(), AttributeTargets::All, false, true},
    };
    for (const Case& c : cases)
    {
        const AttributeUsage usage = GetAttributeUsage(c.klass);
        EXPECT_EQ(usage.validOn, c.validOn) << c.klass->name;
        EXPECT_EQ(usage.allowMultiple, c.allowMultiple) << c.klass->name;
        EXPECT_EQ(usage.inherited, c.inherited) << c.klass->name;
    }

    // The usage attribute read back as scripts would.
    lintra::ArrayOf<Object*>* declared =
        TypeMembers::GetCustomAttributes(TypeOf<Many>(), TypeOf<AttributeUsageAttribute>(), false);
    ASSERT_EQ(declared->Length(), 1);
    auto* usage = lintra::Cast<AttributeUsageAttribute>(declared->Elements()[0]);
    EXPECT_EQ(usage->get_ValidOn(), AttributeTargets::Class | AttributeTargets::Field);
    EXPECT_TRUE(usage->get_AllowMultiple());
    EXPECT_TRUE(usage->get_Inherited());
}

TEST(ClassLibraryAttribute, InheritedLookupFollowsTheUsage)
{
    Type* any = TypeOf<Attribute>();
    // Own attributes in declaration order, then the base's: a single-use one only when the
    // derived class has none of its own, a non-inherited one never.
    EXPECT_EQ(Found(TypeOf<Derived>(), any, true),
              (std::vector<std::string>{"Attributes.Plain:derived", "Attributes.Many:derived", "Attributes.Many:base"}));
    EXPECT_EQ(Found(TypeOf<Quiet>(), any, true), (std::vector<std::string>{"Attributes.Plain:base", "Attributes.Many:base"}));
    EXPECT_EQ(Found(TypeOf<Quiet>(), any, false), std::vector<std::string>{});
    EXPECT_EQ(Found(TypeOf<Base>(), TypeOf<Local>(), true), std::vector<std::string>{"Attributes.Local"});
}

TEST(ClassLibraryAttribute, SecurityExceptionIsFoundByNameAndCarriesItsMessage)
{
    lintra::ClassInfo* klass = lintra::ClassFromName(lintra::GetCorlib(), "System.Security", "SecurityException");
    ASSERT_EQ(klass, &lintra::ClassStorage<Security::SecurityException>());
    EXPECT_TRUE(lintra::IsSubclassOf(klass, &lintra::ClassStorage<SystemException>()));
    for (const char* name : {"Attribute", "AttributeUsageAttribute", "AttributeTargets"})
        EXPECT_NE(lintra::ClassFromName(lintra::GetCorlib(), "System", name), nullptr) << name;

    const std::string message = RaisedMessage<Security::SecurityException>(
        [] { lintra::RaiseNew<Security::SecurityException>("No valid crossdomain policy available to allow access"); });
    EXPECT_EQ(message, "No valid crossdomain policy available to allow access");
}
} // namespace attributes
