#include "ScriptingAPI/Core/ScriptAttributes.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"

#include <array>

namespace KestoEngine
{
constexpr System::AttributeTargets kNotRenamedTargets =
    System::AttributeTargets::Class | System::AttributeTargets::Struct | System::AttributeTargets::Constructor |
    System::AttributeTargets::Method | System::AttributeTargets::Property | System::AttributeTargets::Field |
    System::AttributeTargets::Interface;

// clang-format off
LINTRA_CLASS(RequireComponent, "KestoEngine.dll", "KestoEngine", "RequireComponent", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Class, true, true>))
    LINTRA_FIELD(m_Type0, lintra::kFieldPublic)
    LINTRA_FIELD(m_Type1, lintra::kFieldPublic)
    LINTRA_FIELD(m_Type2, lintra::kFieldPublic)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::Type*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::Type*, lintra::Type*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::Type*, lintra::Type*, lintra::Type*))
LINTRA_END()
LINTRA_CLASS(DisallowMultipleComponent, "KestoEngine.dll", "KestoEngine", "DisallowMultipleComponent", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Class, false, false>))
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(ExecuteInEditMode, "KestoEngine.dll", "KestoEngine", "ExecuteInEditMode", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(SerializeField, "KestoEngine.dll", "KestoEngine", "SerializeField", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(SerializePrivateVariables, "KestoEngine.dll", "KestoEngine", "SerializePrivateVariables", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(HideInInspector, "KestoEngine.dll", "KestoEngine", "HideInInspector", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(SelectionBaseAttribute, "KestoEngine.dll", "KestoEngine", "SelectionBaseAttribute", System::Attribute, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(WrapperlessIcall, "KestoEngine.dll", "KestoEngine", "WrapperlessIcall", System::Attribute, 0)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(WritableAttribute, "KestoEngine.dll", "KestoEngine", "WritableAttribute", System::Attribute, 0)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Parameter, false, true>))
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(NotConvertedAttribute, "KestoEngine.dll", "KestoEngine", "NotConvertedAttribute", System::Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Class | System::AttributeTargets::Property, false, true>))
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(NotRenamedAttribute, "KestoEngine.dll", "KestoEngine", "NotRenamedAttribute", System::Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<kNotRenamedTargets, false, true>))
    LINTRA_ATTR(NotRenamedAttribute)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(AssemblyIsEditorAssembly, "KestoEngine.dll", "KestoEngine", "AssemblyIsEditorAssembly", System::Attribute, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(PropertyAttribute, "KestoEngine.dll", "KestoEngine", "PropertyAttribute", System::Attribute, lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Field, false, true>))
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(TooltipAttribute, "KestoEngine.dll", "KestoEngine", "TooltipAttribute", PropertyAttribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Field, false, true>))
    LINTRA_FIELD(tooltip, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(SpaceAttribute, "KestoEngine.dll", "KestoEngine", "SpaceAttribute", PropertyAttribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Field, true, true>))
    LINTRA_FIELD(height, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(RangeAttribute, "KestoEngine.dll", "KestoEngine", "RangeAttribute", PropertyAttribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Field, false, true>))
    LINTRA_FIELD(min, lintra::kFieldPublic)
    LINTRA_FIELD(max, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(TextAreaAttribute, "KestoEngine.dll", "KestoEngine", "TextAreaAttribute", PropertyAttribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Field, false, true>))
    LINTRA_FIELD(minLines, lintra::kFieldPublic)
    LINTRA_FIELD(maxLines, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(AddComponentMenu, "KestoEngine.dll", "KestoEngine", "AddComponentMenu", System::Attribute, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_AddComponentMenu, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Ordering, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, int32_t))
LINTRA_END()
LINTRA_CLASS(DefaultValueAttribute, "KestoEngine.dll", "KestoEngine.Internal", "DefaultValueAttribute", System::Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Parameter | System::AttributeTargets::GenericParameter, false, true>))
    LINTRA_FIELD(DefaultValue, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_Value, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Equals, lintra::kMethodPublic)
    LINTRA_VIRTUAL(GetHashCode, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(ExcludeFromDocsAttribute, "KestoEngine.dll", "KestoEngine.Internal", "ExcludeFromDocsAttribute", System::Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Method, false, true>))
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(FormerlySerializedAsAttribute, "KestoEngine.dll", "KestoEngine.Serialization", "FormerlySerializedAsAttribute", System::Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Field, true, false>))
    LINTRA_FIELD(m_oldName, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(TypeInferenceRuleAttribute, "KestoEngine.dll", "KestoEngineInternal", "TypeInferenceRuleAttribute", System::Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(System::AttributeUsageAttribute, (&System::DeclareUsage<System::AttributeTargets::Method, false, true>))
    LINTRA_FIELD(_rule, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*))
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkScriptAttributeClasses()
{
}

void RequireComponent::ctor(lintra::Type* requiredComponent)
{
    m_Type0 = requiredComponent;
}

void RequireComponent::ctor(lintra::Type* requiredComponent, lintra::Type* requiredComponent2)
{
    m_Type0 = requiredComponent;
    m_Type1 = requiredComponent2;
}

void RequireComponent::ctor(lintra::Type* requiredComponent, lintra::Type* requiredComponent2,
                            lintra::Type* requiredComponent3)
{
    m_Type0 = requiredComponent;
    m_Type1 = requiredComponent2;
    m_Type2 = requiredComponent3;
}

RequireComponent* RequireComponent::New(lintra::Type* type0, lintra::Type* type1, lintra::Type* type2)
{
    auto* attribute = lintra::New<RequireComponent>(&lintra::ClassStorage<RequireComponent>());
    attribute->ctor(type0, type1, type2);
    return attribute;
}

void DisallowMultipleComponent::ctor()
{
}

void ExecuteInEditMode::ctor()
{
}

void SerializeField::ctor()
{
}

void SerializePrivateVariables::ctor()
{
}

void HideInInspector::ctor()
{
}

void SelectionBaseAttribute::ctor()
{
}

void WrapperlessIcall::ctor()
{
}

void WritableAttribute::ctor()
{
}

void NotConvertedAttribute::ctor()
{
}

void NotRenamedAttribute::ctor()
{
}

void AssemblyIsEditorAssembly::ctor()
{
}

void PropertyAttribute::ctor()
{
}

void TooltipAttribute::ctor(lintra::String* text)
{
    tooltip = text;
}

void SpaceAttribute::ctor(float value)
{
    height = value;
}

void RangeAttribute::ctor(float low, float high)
{
    min = low;
    max = high;
}

void TextAreaAttribute::ctor(int32_t lowest, int32_t highest)
{
    minLines = lowest;
    maxLines = highest;
}

void AddComponentMenu::ctor(lintra::String* menuName)
{
    ctor(menuName, 0);
}

void AddComponentMenu::ctor(lintra::String* menuName, int32_t order)
{
    m_AddComponentMenu = menuName;
    m_Ordering = order;
}

void DefaultValueAttribute::ctor(lintra::String* value)
{
    DefaultValue = value;
}

bool DefaultValueAttribute::Equals(lintra::Object* obj)
{
    auto* other = lintra::As<DefaultValueAttribute>(obj);
    if (other == nullptr)
        return false;
    if (DefaultValue == nullptr)
        return other->DefaultValue == nullptr;
    return DefaultValue->Equals(other->DefaultValue);
}

int32_t DefaultValueAttribute::GetHashCode()
{
    return DefaultValue == nullptr ? System::Attribute::GetHashCode() : DefaultValue->GetHashCode();
}

void ExcludeFromDocsAttribute::ctor()
{
}

void FormerlySerializedAsAttribute::ctor(lintra::String* oldName)
{
    m_oldName = oldName;
}

void TypeInferenceRuleAttribute::ctor(TypeInferenceRules rule)
{
    static constexpr std::array<const char*, 4> kNames = {"TypeReferencedByFirstArgument",
                                                          "TypeReferencedBySecondArgument",
                                                          "ArrayOfTypeReferencedByFirstArgument", "TypeOfFirstArgument"};
    const auto index = static_cast<size_t>(rule);
    _rule = System::StringMembers::FromUTF8(index < kNames.size() ? kNames[index] : "");
}

void TypeInferenceRuleAttribute::ctor(lintra::String* rule)
{
    _rule = rule;
}
} // namespace KestoEngine
