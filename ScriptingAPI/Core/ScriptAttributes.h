#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The attributes script authors put on their classes, fields, methods and parameters. The
// engine reads RequireComponent, DisallowMultipleComponent and ExecuteInEditMode through
// AttributeHelperEngine, and the serialization ones when it selects script fields; the rest
// are markers for tools that nothing reads at run time. (The class library has no
// System.Attribute: attribute classes derive from System.Object.)
namespace KestoEngine
{
struct RequireComponent : lintra::Object
{
    LINTRA_OBJECT(RequireComponent, lintra::Object)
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
struct DisallowMultipleComponent : lintra::Object
{
    LINTRA_OBJECT(DisallowMultipleComponent, lintra::Object)
    void ctor();
};
struct ExecuteInEditMode : lintra::Object
{
    LINTRA_OBJECT(ExecuteInEditMode, lintra::Object)
    void ctor();
};
struct SerializeField : lintra::Object
{
    LINTRA_OBJECT(SerializeField, lintra::Object)
    void ctor();
};
struct SerializePrivateVariables : lintra::Object
{
    LINTRA_OBJECT(SerializePrivateVariables, lintra::Object)
    void ctor();
};
struct HideInInspector : lintra::Object
{
    LINTRA_OBJECT(HideInInspector, lintra::Object)
    void ctor();
};
struct SelectionBaseAttribute : lintra::Object
{
    LINTRA_OBJECT(SelectionBaseAttribute, lintra::Object)
    void ctor();
};
struct WrapperlessIcall : lintra::Object
{
    LINTRA_OBJECT(WrapperlessIcall, lintra::Object)
    void ctor();
};
struct WritableAttribute : lintra::Object
{
    LINTRA_OBJECT(WritableAttribute, lintra::Object)
    void ctor();
};
struct NotConvertedAttribute : lintra::Object
{
    LINTRA_OBJECT(NotConvertedAttribute, lintra::Object)
    void ctor();
};
struct NotRenamedAttribute : lintra::Object
{
    LINTRA_OBJECT(NotRenamedAttribute, lintra::Object)
    void ctor();
};
struct AssemblyIsEditorAssembly : lintra::Object
{
    LINTRA_OBJECT(AssemblyIsEditorAssembly, lintra::Object)
    void ctor();
};

// Base of inspector decorations.
struct PropertyAttribute : lintra::Object
{
    LINTRA_OBJECT(PropertyAttribute, lintra::Object)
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

struct AddComponentMenu : lintra::Object
{
    LINTRA_OBJECT(AddComponentMenu, lintra::Object)
    lintra::String* m_AddComponentMenu;
    int32_t m_Ordering;
    void ctor(lintra::String* menuName);
    void ctor(lintra::String* menuName, int32_t order);
};

// KestoEngine.Internal.DefaultValueAttribute: the default of an optional parameter, as text.
struct DefaultValueAttribute : lintra::Object
{
    LINTRA_OBJECT(DefaultValueAttribute, lintra::Object)
    lintra::Object* DefaultValue;
    void ctor(lintra::String* value);
    lintra::Object* get_Value() { return DefaultValue; }
    bool Equals(lintra::Object* obj) override;
    int32_t GetHashCode() override;
};
struct ExcludeFromDocsAttribute : lintra::Object
{
    LINTRA_OBJECT(ExcludeFromDocsAttribute, lintra::Object)
    void ctor();
};

// KestoEngine.Serialization.FormerlySerializedAsAttribute.
struct FormerlySerializedAsAttribute : lintra::Object
{
    LINTRA_OBJECT(FormerlySerializedAsAttribute, lintra::Object)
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
struct TypeInferenceRuleAttribute : lintra::Object
{
    LINTRA_OBJECT(TypeInferenceRuleAttribute, lintra::Object)
    lintra::String* _rule;
    // Stores the rule's name.
    void ctor(TypeInferenceRules rule);
    void ctor(lintra::String* rule);
    lintra::String* ToString() override { return _rule; }
};

void LinkScriptAttributeClasses();
} // namespace KestoEngine
