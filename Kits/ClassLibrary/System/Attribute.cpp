#include "Kits/ClassLibrary/System/Attribute.h"

#include "Kits/Lintra/LintraHeap.h"

#include <cstring>

namespace System
{
static const lintra::ClassDefinition& s_AttributeTargets = lintra::DefineValueType<AttributeTargets>(
    lintra::kCorlibName, "System", "AttributeTargets", lintra::kClassPublic | lintra::kClassSerializable, nullptr,
    lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(Attribute, lintra::kCorlibName, "System", "Attribute", Object, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
    LINTRA_ATTR_OBJECT(AttributeUsageAttribute, (&DeclareUsage<AttributeTargets::All, false, true>))
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(Equals, lintra::kMethodPublic)
    LINTRA_VIRTUAL(GetHashCode, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(AttributeUsageAttribute, lintra::kCorlibName, "System", "AttributeUsageAttribute", Attribute, lintra::kClassPublic | lintra::kClassSealed | lintra::kClassSerializable)
    LINTRA_ATTR_OBJECT(AttributeUsageAttribute, (&DeclareUsage<AttributeTargets::Class, false, true>))
    LINTRA_FIELD(m_attributeTarget, lintra::kFieldPrivate)
    LINTRA_FIELD(m_allowMultiple, lintra::kFieldPrivate)
    LINTRA_FIELD(m_inherited, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_ValidOn, lintra::kMethodPublic)
    LINTRA_METHOD(get_AllowMultiple, lintra::kMethodPublic)
    LINTRA_METHOD(set_AllowMultiple, lintra::kMethodPublic)
    LINTRA_METHOD(get_Inherited, lintra::kMethodPublic)
    LINTRA_METHOD(set_Inherited, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAttributeClasses()
{
}

namespace
{
bool IsReference(const lintra::TypeRecord* type)
{
    switch (type->code)
    {
    case lintra::TypeCode::String:
    case lintra::TypeCode::Class:
    case lintra::TypeCode::Object:
    case lintra::TypeCode::SzArray:
    case lintra::TypeCode::Array:
        return true;
    case lintra::TypeCode::GenericInst:
        return type->klass == nullptr || !type->klass->valueType;
    default:
        return false;
    }
}

bool FieldEquals(const lintra::FieldInfo& field, const Object* a, const Object* b)
{
    const char* left = reinterpret_cast<const char*>(a) + field.offset;
    const char* right = reinterpret_cast<const char*>(b) + field.offset;
    if (IsReference(field.type))
    {
        Object* mine;
        Object* theirs;
        std::memcpy(&mine, left, sizeof(mine));
        std::memcpy(&theirs, right, sizeof(theirs));
        if (mine == nullptr || theirs == nullptr)
            return mine == theirs;
        return mine->Equals(theirs);
    }
    const int32_t size = lintra::ElementSizeOfType(field.type);
    return size <= 0 || std::memcmp(left, right, static_cast<size_t>(size)) == 0;
}
} // namespace

bool Attribute::Equals(Object* other)
{
    if (other == this)
        return true;
    if (other == nullptr || other->klass != klass)
        return false;
    for (const lintra::ClassInfo* level = klass; level != nullptr && level != &lintra::ClassStorage<Attribute>();
         level = level->parent)
        for (const lintra::FieldInfo& field : level->fields)
            if ((field.flags & (lintra::kFieldStatic | lintra::kFieldLiteral)) == 0 && !FieldEquals(field, this, other))
                return false;
    return true;
}

int32_t Attribute::GetHashCode()
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(klass);
    return static_cast<int32_t>((address >> 4) ^ (address >> 36));
}

void AttributeUsageAttribute::ctor(AttributeTargets validOn)
{
    m_attributeTarget = validOn;
    m_allowMultiple = false;
    m_inherited = true;
}

AttributeUsageAttribute* AttributeUsageAttribute::New(AttributeTargets validOn, bool allowMultiple, bool inherited)
{
    auto* usage = lintra::New<AttributeUsageAttribute>(&lintra::ClassStorage<AttributeUsageAttribute>());
    usage->ctor(validOn);
    usage->m_allowMultiple = allowMultiple;
    usage->m_inherited = inherited;
    return usage;
}

AttributeUsage GetAttributeUsage(const lintra::ClassInfo* attributeClass)
{
    const lintra::ClassInfo* usageClass = &lintra::ClassStorage<AttributeUsageAttribute>();
    for (const lintra::ClassInfo* level = attributeClass; level != nullptr; level = level->parent)
    {
        const lintra::AttrRecord* record = lintra::FindAttribute(level->attributes, usageClass);
        if (record == nullptr)
            continue;
        if (record->make == nullptr)
            return {};
        auto* declared = static_cast<AttributeUsageAttribute*>(record->make());
        if (declared == nullptr)
            return {};
        return {declared->m_attributeTarget, declared->m_allowMultiple, declared->m_inherited};
    }
    return {};
}
} // namespace System
