#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cstdint>

// System.Attribute, the base of every custom attribute, and System.AttributeUsageAttribute,
// which says where an attribute class may be put, whether it may be given more than once on
// one member and whether derived classes see it.
namespace System
{
enum class AttributeTargets : int32_t
{
    Assembly = 0x1,
    Module = 0x2,
    Class = 0x4,
    Struct = 0x8,
    Enum = 0x10,
    Constructor = 0x20,
    Method = 0x40,
    Property = 0x80,
    Field = 0x100,
    Event = 0x200,
    Interface = 0x400,
    Parameter = 0x800,
    Delegate = 0x1000,
    ReturnValue = 0x2000,
    GenericParameter = 0x4000,
    All = 0x7fff,
};

constexpr AttributeTargets operator|(AttributeTargets a, AttributeTargets b)
{
    return static_cast<AttributeTargets>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

struct Attribute : Object
{
    LINTRA_OBJECT(Attribute, Object)

    void ctor() {}
    // The same run-time class and equal instance fields (references by their own Equals,
    // values byte for byte).
    bool Equals(Object* other) override;
    // Follows the class alone, so attributes that compare equal hash alike.
    int32_t GetHashCode() override;
};

struct AttributeUsageAttribute : Attribute
{
    LINTRA_OBJECT(AttributeUsageAttribute, Attribute)
    AttributeTargets m_attributeTarget;
    bool m_allowMultiple;
    bool m_inherited;

    // The targets are required; AllowMultiple starts false and Inherited true.
    void ctor(AttributeTargets validOn);
    AttributeTargets get_ValidOn() { return m_attributeTarget; }
    bool get_AllowMultiple() { return m_allowMultiple; }
    void set_AllowMultiple(bool value) { m_allowMultiple = value; }
    bool get_Inherited() { return m_inherited; }
    void set_Inherited(bool value) { m_inherited = value; }

    static AttributeUsageAttribute* New(AttributeTargets validOn, bool allowMultiple, bool inherited);
};

// The usage an attribute class declares for itself with LINTRA_ATTR_OBJECT, e.g.
// LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Field, true>))
template <AttributeTargets Targets, bool AllowMultiple = false, bool Inherited = true>
Object* DeclareUsage()
{
    return AttributeUsageAttribute::New(Targets, AllowMultiple, Inherited);
}

// The usage in force for an attribute class: its own declaration, else the nearest base
// class's, else the default (any target, single, inherited).
struct AttributeUsage
{
    AttributeTargets validOn = AttributeTargets::All;
    bool allowMultiple = false;
    bool inherited = true;
};
AttributeUsage GetAttributeUsage(const lintra::ClassInfo* attributeClass);

// Links this file's registrations into the program (see RegisterClassLibrary).
void LinkAttributeClasses();
} // namespace System
