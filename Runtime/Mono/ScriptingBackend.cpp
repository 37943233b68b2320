#include "Runtime/Mono/ScriptingBackend.h"

#include "Kits/Lintra/LintraCorlib.h"
#include "Runtime/Foundation/Log/FormatString.h"

#include <cstring>

ScriptingClass ScriptingClassFromName(ScriptingImage image, const char* ns, const char* name)
{
    return lintra::ClassFromName(image, ns, name);
}

const char* ScriptingClassGetName(ScriptingClass klass)
{
    return klass->name;
}

const char* ScriptingClassGetNamespace(ScriptingClass klass)
{
    return klass->ns;
}

ScriptingClass ScriptingClassGetParent(ScriptingClass klass)
{
    return klass->parent;
}

bool ScriptingClassIsSubclassOf(ScriptingClass klass, ScriptingClass other)
{
    return lintra::IsSubclassOf(klass, other);
}

bool ScriptingClassIsValueType(ScriptingClass klass)
{
    return klass->valueType;
}

bool ScriptingClassIsEnum(ScriptingClass klass)
{
    return klass->isEnum;
}

bool ScriptingClassIsAbstract(ScriptingClass klass)
{
    return (klass->flags & lintra::kClassAbstract) != 0;
}

bool ScriptingClassIsInterface(ScriptingClass klass)
{
    return (klass->flags & lintra::kClassInterface) != 0;
}

bool ScriptingClassIsGeneric(ScriptingClass klass)
{
    return klass->isGenericInstance;
}

uint32_t ScriptingClassGetFlags(ScriptingClass klass)
{
    return klass->flags;
}

int32_t ScriptingClassGetInstanceSize(ScriptingClass klass)
{
    return klass->instanceSize;
}

int32_t ScriptingClassArrayElementSize(ScriptingClass klass)
{
    return lintra::ArrayElementSize(klass);
}

ScriptingType ScriptingClassGetType(ScriptingClass klass)
{
    return klass->type;
}

ScriptingObject ScriptingClassGetTypeObject(ScriptingClass klass)
{
    return lintra::ClassGetTypeObject(klass);
}

ScriptingClass ScriptingClassFromTypeObject(ScriptingObject typeObject)
{
    return lintra::ClassFromTypeObject(typeObject);
}

ScriptingType ScriptingClassGetElementType(ScriptingClass klass)
{
    return klass->isEnum || klass->isArray ? klass->element : nullptr;
}

ScriptingImage ScriptingClassGetImage(ScriptingClass klass)
{
    return klass->image;
}

const char* ScriptingClassGetImageName(ScriptingClass klass)
{
    return klass->image != nullptr ? klass->image->fileName : "";
}

bool ScriptingClassHasAttribute(ScriptingClass klass, ScriptingClass attributeClass)
{
    return lintra::HasAttribute(klass->attributes, attributeClass);
}

void ScriptingClassGetFields(ScriptingClass klass, std::vector<ScriptingField>& fields)
{
    for (const lintra::FieldInfo& field : klass->fields)
        fields.push_back(&field);
}

ScriptingField ScriptingClassGetFieldFromName(ScriptingClass klass, const char* name)
{
    return lintra::ClassGetFieldFromName(klass, name);
}

void ScriptingClassGetMethods(ScriptingClass klass, std::vector<ScriptingMethod>& methods)
{
    for (const lintra::MethodInfo& method : klass->methods)
        methods.push_back(&method);
}

void ScriptingImageGetClasses(ScriptingImage image, std::vector<ScriptingClass>& classes)
{
    if (image != nullptr)
        classes.insert(classes.end(), image->classes.begin(), image->classes.end());
}

void CollectScriptingMethods(ScriptingClass klass, std::vector<ScriptingMethod>& methods, int flags)
{
    for (ScriptingClass current = klass; current != nullptr; current = current->parent)
    {
        for (const lintra::MethodInfo& method : current->methods)
            if (ScriptingMethodMatchesFlags(flags, !method.IsStatic(), method.ParameterCount()))
                methods.push_back(&method);
        if ((flags & kScriptingMethodNoBaseClasses) != 0)
            break;
    }
}

ScriptingClass ScriptingArrayClassGet(ScriptingClass elementClass, int rank)
{
    // Only one-dimensional arrays exist in translated code.
    return rank == 1 ? lintra::ArrayClassGet(elementClass) : nullptr;
}

int32_t ScriptingArrayClassElementSize(ScriptingClass arrayClass)
{
    return lintra::ElementSizeOfType(arrayClass->element);
}

ScriptingImage ScriptingGetCorlib()
{
    return lintra::GetCorlib();
}

ScriptingImage ScriptingImageOpen(const char* assemblyName)
{
    return lintra::FindImage(assemblyName);
}

bool IsGenericListClass(ScriptingClass klass)
{
    return klass != nullptr && klass->image == lintra::GetCorlib() && std::strcmp(klass->name, "List`1") == 0;
}

ScriptingField GetListItemsField(ScriptingClass klass)
{
    if (!IsGenericListClass(klass) || klass->fields.size() < 2)
        return nullptr;
    return &klass->fields[1];
}

ScriptingMethod FindScriptingMethod(ScriptingClass klass, const char* name, int parameterCount, int flags)
{
    if (klass == nullptr || name == nullptr)
        return kNullScriptingMethod;
    for (const lintra::MethodInfo& method : klass->methods)
    {
        if (std::strcmp(method.name, name) != 0)
            continue;
        if (parameterCount != -1 && parameterCount != method.ParameterCount())
            continue;
        if (method.isGenericDefinition)
            continue;
        if (flags != 0 && !ScriptingMethodMatchesFlags(flags, !method.IsStatic(), method.ParameterCount()))
            continue;
        return &method;
    }
    return kNullScriptingMethod;
}

const char* ScriptingMethodGetName(ScriptingMethod method)
{
    return method->name;
}

int ScriptingMethodGetParamCount(ScriptingMethod method)
{
    return method->ParameterCount();
}

ScriptingType ScriptingMethodGetParamType(ScriptingMethod method, int index)
{
    if (index < 0 || index >= method->ParameterCount())
        return nullptr;
    return method->parameters[static_cast<size_t>(index)];
}

ScriptingType ScriptingMethodGetReturnType(ScriptingMethod method)
{
    return method->returnType;
}

ScriptingClass ScriptingMethodGetClass(ScriptingMethod method)
{
    return method->klass;
}

bool ScriptingMethodIsInstance(ScriptingMethod method)
{
    return !method->IsStatic();
}

bool ScriptingMethodHasAttribute(ScriptingMethod method, ScriptingClass attributeClass)
{
    return lintra::HasAttribute(method->attributes, attributeClass);
}

bool ScriptingMethodMatchesFlags(int flags, bool isInstance, int parameterCount)
{
    if ((flags & kScriptingMethodSkipInstance) != 0 && isInstance)
        return false;
    if ((flags & kScriptingMethodSkipStatic) != 0 && !isInstance)
        return false;
    if ((flags & kScriptingMethodSkipWithParameters) != 0 && parameterCount > 0)
        return false;
    return true;
}

ScriptingMethod ScriptingObjectGetVirtualMethod(ScriptingObject object, ScriptingMethod method)
{
    return lintra::GetVirtualMethod(object, method);
}

const char* ScriptingFieldGetName(ScriptingField field)
{
    return field->name;
}

int ScriptingFieldGetFlags(ScriptingField field)
{
    return field->flags;
}

bool IsPublicFieldFlags(int flags)
{
    return (flags & 0xF) == lintra::kFieldPublic;
}

ScriptingClass ScriptingFieldGetParent(ScriptingField field)
{
    return field->parent;
}

int ScriptingFieldGetOffset(ScriptingField field)
{
    return field->offset;
}

ScriptingType ScriptingFieldGetType(ScriptingField field)
{
    return field->type;
}

bool ScriptingFieldHasAttribute(ScriptingField field, ScriptingClass attributeClass)
{
    return lintra::HasAttribute(field->attributes, attributeClass);
}

static_assert(kScriptingTypeCodeBoolean == static_cast<int>(lintra::TypeCode::Boolean));

int ScriptingTypeGetTypeCode(ScriptingType type)
{
    return static_cast<int>(type->code);
}

ScriptingClass ScriptingTypeGetClass(ScriptingType type)
{
    return lintra::TypeGetClass(type);
}

ScriptingClass ScriptingTypeGetClassOrElementClass(ScriptingType type)
{
    if (type->code == lintra::TypeCode::SzArray)
        return lintra::TypeGetClass(type->element);
    return lintra::TypeGetClass(type);
}

std::string ScriptingTypeGetName(ScriptingType type)
{
    return lintra::TypeFullName(type);
}

std::string FormatMissingEngineValueMessage(ScriptingField field)
{
    return FormatString("Field '%s' in class '%s' is of type '%s', which cannot be serialized: its engine value has no "
                        "transfer installed; the field is not saved or loaded",
                        field->name, field->parent != nullptr ? field->parent->name : "",
                        lintra::TypeFullName(field->type).c_str());
}

std::string FormatUnsupportedEnumMessage(ScriptingField field)
{
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                        lintra::TypeFullName(field->type).c_str(), field->name,
                        field->parent != nullptr ? field->parent->name : "");
}
