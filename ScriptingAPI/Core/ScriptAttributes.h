#pragma once

#include "Kits/ClassLibrary/System/Attribute.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The attributes script authors put on their classes, fields, methods and parameters. The
// engine reads RequireComponent, DisallowMultipleComponent and ExecuteInEditMode through
// AttributeHelperEngine, and the serialization ones when it selects script fields; the rest
// are markers for tools that nothing reads at run time. Each class declares where it may be
// put, whether more than once, and whether derived classes see it, as System.AttributeUsage.
namespace KestoEngine
{
struct RequireComponent : System::Attribute
{
    LINTRA_OBJECT(RequireComponent, System::Attribute)
    lintra::Type* m_Type0;
    lintra::Type* m_Type1;
    lintra::Type* m_Type2;
    void ctor(lintra::Type* requiredComponent);
    void ctor(lintra::Type* requiredComponent, lintra::Type* requiredComponent2);
    void ctor(lintra::Type* requiredComponent, lintra::Type* requiredComponent2, lintra::Type* requiredComponent3);
    // A new attribute naming the classes (for class registrations of translated scripts).
    static RequireComponent* New(lintra::Type* type0, lintra::Type* type1 = nullptr, lintra::Type* type2 = nullptr);
};

// Marker attributes without fields.
struct DisallowMultipleComponent : System::Attribute
{
    LINTRA_OBJECT(DisallowMultipleComponent, System::Attribute)
    void ctor();
};
struct ExecuteInEditMode : System::Attribute
{
    LINTRA_OBJECT(ExecuteInEditMode, System::Attribute)
    void ctor();
};
struct SerializeField : System::Attribute
{
    LINTRA_OBJECT(SerializeField, System::Attribute)
    void ctor();
};
struct SerializePrivateVariables : System::Attribute
{
    LINTRA_OBJECT(SerializePrivateVariables, System::Attribute)
    void ctor();
};
struct HideInInspector : System::Attribute
{
    LINTRA_OBJECT(HideInInspector, System::Attribute)
    void ctor();
};
struct SelectionBaseAttribute : System::Attribute
{
    LINTRA_OBJECT(SelectionBaseAttribute, System::Attribute)
    void ctor();
};
struct WrapperlessIcall : System::Attribute
{
    LINTRA_OBJECT(WrapperlessIcall, System::Attribute)
    void ctor();
};
struct WritableAttribute : System::Attribute
{
    LINTRA_OBJECT(WritableAttribute, System::Attribute)
    void ctor();
};
struct NotConvertedAttribute : System::Attribute
{
    LINTRA_OBJECT(NotConvertedAttribute, System::Attribute)
    void ctor();
};
struct NotRenamedAttribute : System::Attribute
{
    LINTRA_OBJECT(NotRenamedAttribute, System::Attribute)
    void ctor();
};
struct AssemblyIsEditorAssembly : System::Attribute
{
    LINTRA_OBJECT(AssemblyIsEditorAssembly, System::Attribute)
    void ctor();
};

// Base of inspector decorations.
struct PropertyAttribute : System::Attribute
{
    LINTRA_OBJECT(PropertyAttribute, System::Attribute)
    void ctor();
};
struct TooltipAttribute : PropertyAttribute
{
    LINTRA_OBJECT(TooltipAttribute, PropertyAttribute)
    lintra::String* tooltip;
    void ctor(lintra::String* tooltip);
};
struct SpaceAttribute : PropertyAttribute
{
    LINTRA_OBJECT(SpaceAttribute, PropertyAttribute)
    float height;
    void ctor(float height);
};
struct RangeAttribute : PropertyAttribute
{
    LINTRA_OBJECT(RangeAttribute, PropertyAttribute)
    float min;
    float max;
    void ctor(float min, float max);
};
struct TextAreaAttribute : PropertyAttribute
{
    LINTRA_OBJECT(TextAreaAttribute, PropertyAttribute)
    int32_t minLines;
    int32_t maxLines;
    void ctor(int32_t minLines, int32_t maxLines);
};

struct AddComponentMenu : System::Attribute
{
    LINTRA_OBJECT(AddComponentMenu, System::Attribute)
    lintra::String* m_AddComponentMenu;
    int32_t m_Ordering;
    void ctor(lintra::String* menuName);
    void ctor(lintra::String* menuName, int32_t order);
};

// KestoEngine.Internal.DefaultValueAttribute: the default of an optional parameter, as text.
struct DefaultValueAttribute : System::Attribute
{
    LINTRA_OBJECT(DefaultValueAttribute, System::Attribute)
    lintra::Object* DefaultValue;
    void ctor(lintra::String* value);
    lintra::Object* get_Value() { return DefaultValue; }
    bool Equals(lintra::Object* obj) override;
    int32_t GetHashCode() override;
};
struct ExcludeFromDocsAttribute : System::Attribute
{
    LINTRA_OBJECT(ExcludeFromDocsAttribute, System::Attribute)
    void ctor();
};

// KestoEngine.Serialization.FormerlySerializedAsAttribute.
struct FormerlySerializedAsAttribute : System::Attribute
{
    LINTRA_OBJECT(FormerlySerializedAsAttribute, System::Attribute)
    lintra::String* m_oldName;
    void ctor(lintra::String* oldName);
};

// KestoEngineInternal.TypeInferenceRules and TypeInferenceRuleAttribute.
enum class TypeInferenceRules : int32_t
{
    TypeReferencedByFirstArgument = 0,
    TypeReferencedBySecondArgument = 1,
    ArrayOfTypeReferencedByFirstArgument = 2,
    TypeOfFirstArgument = 3,
};
struct TypeInferenceRuleAttribute : System::Attribute
{
    LINTRA_OBJECT(TypeInferenceRuleAttribute, System::Attribute)
    lintra::String* _rule;
    // Stores the rule's name.
    void ctor(TypeInferenceRules rule);
    void ctor(lintra::String* rule);
    lintra::String* ToString() override { return _rule; }
};

void LinkScriptAttributeClasses();
} // namespace KestoEngine
