#include "Kits/ClassLibrary/System/Attribute.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace System::TypeMembers
{
namespace
{
using namespace System::Reflection;

lintra::ClassInfo* ClassOfType(Type* type)
{
    return lintra::ClassFromTypeObject(lintra::NotNull(type));
}

Type* TypeOfClass(lintra::ClassInfo* klass)
{
    return klass != nullptr ? lintra::ClassGetTypeObject(klass) : nullptr;
}

bool IsPrivate(const lintra::MethodInfo& method)
{
    return (method.flags & 0x7) == lintra::kMethodPrivate;
}

// Whether the binding flags select `method` of a class `inherited` levels above the searched one.
bool Selected(const lintra::MethodInfo& method, int32_t flags, bool inherited)
{
    const bool isPublic = (method.flags & 0x7) == lintra::kMethodPublic;
    if (!(isPublic ? (flags & BindingFlags::Public) : (flags & BindingFlags::NonPublic)))
        return false;
    if (!(method.IsStatic() ? (flags & BindingFlags::Static) : (flags & BindingFlags::Instance)))
        return false;
    if (inherited && (IsPrivate(method) || (method.IsStatic() && !(flags & BindingFlags::FlattenHierarchy))))
        return false;
    return std::strcmp(method.name, ".ctor") != 0 && std::strcmp(method.name, ".cctor") != 0;
}

template <class Visit>
const lintra::MethodInfo* FindMethod(lintra::ClassInfo* klass, const std::string& name, int32_t flags, Visit&& accept)
{
    bool inherited = false;
    for (lintra::ClassInfo* current = klass; current != nullptr; current = current->parent, inherited = true)
    {
        for (const lintra::MethodInfo& method : current->methods)
            if (name == method.name && Selected(method, flags, inherited) && accept(method))
                return &method;
        if (flags & BindingFlags::DeclaredOnly)
            break;
    }
    return nullptr;
}

bool ParametersAre(const lintra::MethodInfo& method, lintra::ArrayOf<Type*>* types)
{
    if (method.ParameterCount() != types->Length())
        return false;
    for (int32_t i = 0; i < types->Length(); ++i)
    {
        Type* wanted = types->Elements()[i];
        if (wanted == nullptr)
            RaiseArgumentNull("types");
        if (lintra::TypeGetClass(method.parameters[static_cast<size_t>(i)]) != lintra::ClassFromTypeObject(wanted) ||
            method.parameters[static_cast<size_t>(i)]->byref)
            return false;
    }
    return true;
}

Object* MakeAttribute(const lintra::AttrRecord& record)
{
    if (record.make != nullptr)
        return record.make();
    Object* attribute = lintra::NewObject(record.attrClass);
    const lintra::MethodInfo* constructor = nullptr;
    for (const lintra::MethodInfo& method : record.attrClass->methods)
    {
        const bool textual = method.ParameterCount() == 1 && method.parameters[0]->code == lintra::TypeCode::String;
        if (std::strcmp(method.name, ".ctor") == 0 && (record.argument != nullptr ? textual : method.ParameterCount() == 0))
            constructor = &method;
    }
    if (constructor != nullptr)
    {
        void* arguments[1] = {record.argument != nullptr ? StringMembers::FromUTF8(record.argument) : nullptr};
        Object* thrown = nullptr;
        constructor->invoker(constructor, attribute, arguments, &thrown, nullptr);
        if (thrown != nullptr)
            lintra::Raise(thrown);
    }
    else if (record.argument != nullptr)
    {
        // The one text of an attribute without a registered constructor goes to its first string field.
        for (const lintra::FieldInfo& field : record.attrClass->fields)
            if ((field.flags & lintra::kFieldStatic) == 0 && field.type->code == lintra::TypeCode::String)
            {
                String* text = StringMembers::FromUTF8(record.argument);
                std::memcpy(reinterpret_cast<char*>(attribute) + field.offset, &text, sizeof(text));
                break;
            }
    }
    return attribute;
}
} // namespace

String* get_Name(Type* self)
{
    return StringMembers::FromUTF8(ClassOfType(self)->name);
}

String* get_Namespace(Type* self)
{
    return StringMembers::FromUTF8(ClassOfType(self)->ns);
}

String* get_FullName(Type* self)
{
    return StringMembers::FromUTF8(lintra::ClassFullName(ClassOfType(self)));
}

Type* get_BaseType(Type* self)
{
    return TypeOfClass(ClassOfType(self)->parent);
}

bool get_IsValueType(Type* self)
{
    return ClassOfType(self)->valueType;
}

bool get_IsPrimitive(Type* self)
{
    const lintra::ClassInfo* klass = ClassOfType(self);
    return klass->valueType && !klass->isEnum && klass->type != nullptr && klass->type->code >= lintra::TypeCode::Boolean &&
           klass->type->code <= lintra::TypeCode::R8;
}

bool get_IsInterface(Type* self)
{
    return (ClassOfType(self)->flags & lintra::kClassInterface) != 0;
}

bool IsAssignableFrom(Type* self, Type* other)
{
    lintra::ClassInfo* klass = ClassOfType(self);
    lintra::ClassInfo* from = lintra::ClassFromTypeObject(other);
    return from != nullptr && lintra::IsSubclassOf(from, klass);
}

bool IsInstanceOfType(Type* self, Object* object)
{
    lintra::ClassInfo* klass = ClassOfType(self);
    return object != nullptr && lintra::IsSubclassOf(object->klass, klass);
}

String* ToString(Type* self)
{
    return get_FullName(self);
}

Reflection::MethodInfo* GetMethod(Type* self, String* name)
{
    if (name == nullptr)
        RaiseArgumentNull("name");
    const int32_t flags = BindingFlags::Public | BindingFlags::Instance | BindingFlags::Static | BindingFlags::FlattenHierarchy;
    return MethodInfoOf(FindMethod(ClassOfType(self), StringMembers::ToUTF8(name), flags, [](const lintra::MethodInfo&) { return true; }));
}

Reflection::MethodInfo* GetMethod(Type* self, String* name, int32_t bindingAttr, Object*, lintra::ArrayOf<Type*>* types, Object*)
{
    if (name == nullptr)
        RaiseArgumentNull("name");
    if (types == nullptr)
        RaiseArgumentNull("types");
    return MethodInfoOf(FindMethod(ClassOfType(self), StringMembers::ToUTF8(name), bindingAttr,
                                   [types](const lintra::MethodInfo& method) { return ParametersAre(method, types); }));
}

Reflection::ConstructorInfo* GetConstructor(Type* self, lintra::ArrayOf<Type*>* types)
{
    if (types == nullptr)
        RaiseArgumentNull("types");
    for (const lintra::MethodInfo& method : ClassOfType(self)->methods)
        if (std::strcmp(method.name, ".ctor") == 0 && (method.flags & 0x7) == lintra::kMethodPublic &&
            ParametersAre(method, types))
            return lintra::As<ConstructorInfo>(MethodBaseOf(&method));
    return nullptr;
}

Object* InvokeMember(Type* self, String* name, int32_t invokeAttr, Object*, Object* target, lintra::ArrayOf<Object*>* args)
{
    if (name == nullptr)
        RaiseArgumentNull("name");
    lintra::ClassInfo* klass = ClassOfType(self);
    const int32_t count = args != nullptr ? args->Length() : 0;
    const std::string methodName = StringMembers::ToUTF8(name);
    const lintra::MethodInfo* method = FindMethod(klass, methodName, invokeAttr, [&](const lintra::MethodInfo& candidate) {
        if (candidate.ParameterCount() != count)
            return false;
        for (int32_t i = 0; i < count; ++i)
            if (!ArgumentFits(candidate.parameters[static_cast<size_t>(i)], args->Elements()[i]))
                return false;
        return true;
    });
    if (method == nullptr)
    {
        const std::string message = "Method '" + lintra::ClassFullName(klass) + "." + methodName + "' not found.";
        lintra::RaiseNew<MissingMethodException>(message.c_str());
    }
    if (!method->IsStatic() && target == nullptr)
        lintra::RaiseNullReference();
    return MethodBaseOf(method)->Invoke(target, args);
}

lintra::ArrayOf<Object*>* GetCustomAttributes(Type* self, Type* attributeType, bool inherit)
{
    if (attributeType == nullptr)
        RaiseArgumentNull("attributeType");
    lintra::ClassInfo* wanted = lintra::ClassFromTypeObject(attributeType);
    std::vector<const lintra::AttrRecord*> records;
    lintra::ClassInfo* own = ClassOfType(self);
    for (lintra::ClassInfo* klass = own; klass != nullptr; klass = inherit ? klass->parent : nullptr)
    {
        const size_t fromDerived = records.size();
        for (const lintra::AttrRecord& record : klass->attributes)
        {
            if (!lintra::IsSubclassOf(record.attrClass, wanted))
                continue;
            if (klass != own)
            {
                // A base class's attribute reaches derived classes only when its usage says it
                // is inherited, and a single-use one only when no derived class gave its own.
                const AttributeUsage usage = GetAttributeUsage(record.attrClass);
                if (!usage.inherited)
                    continue;
                const auto sameClass = [&](const lintra::AttrRecord* found) { return found->attrClass == record.attrClass; };
                if (!usage.allowMultiple && std::any_of(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(fromDerived), sameClass))
                    continue;
            }
            records.push_back(&record);
        }
    }
    // An object[] (the class library answers an array of the attribute type, which object[] accepts).
    auto* attributes = lintra::NewArrayOf<Object*>(lintra::ClassOf<Object*>(), static_cast<intptr_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
        attributes->Elements()[i] = MakeAttribute(*records[i]);
    return attributes;
}

Type* MakeGenericType(Type* self, lintra::ArrayOf<Type*>* typeArguments)
{
    lintra::ClassInfo* definition = ClassOfType(self);
    if (typeArguments == nullptr)
        RaiseArgumentNull("typeArguments");
    if (!definition->isGenericDefinition)
        lintra::RaiseNew<InvalidOperationException>("Operation is not valid due to the current state of the object.");
    std::vector<const lintra::TypeRecord*> arguments;
    bool allReferences = true;
    for (int32_t i = 0; i < typeArguments->Length(); ++i)
    {
        lintra::ClassInfo* argument = lintra::ClassFromTypeObject(typeArguments->Elements()[i]);
        if (argument == nullptr)
            RaiseArgumentNull("typeArguments");
        arguments.push_back(argument->type);
        allReferences = allReferences && !argument->valueType;
    }
    lintra::ClassInfo* sharedBody = nullptr;
    lintra::ClassInfo* found = nullptr;
    lintra::ForEachClass([&](lintra::ClassInfo* klass) {
        if (!klass->isGenericInstance || klass->image != definition->image || std::strcmp(klass->name, definition->name) != 0 ||
            std::strcmp(klass->ns, definition->ns) != 0 || klass->genericArguments.size() != arguments.size())
            return;
        bool same = true;
        bool overObject = true;
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            same = same && lintra::TypeGetClass(klass->genericArguments[i]) == lintra::TypeGetClass(arguments[i]);
            overObject = overObject && klass->genericArguments[i]->code == lintra::TypeCode::Object;
        }
        if (same && found == nullptr)
            found = klass;
        if (overObject && sharedBody == nullptr)
            sharedBody = klass;
    });
    if (found == nullptr && allReferences && sharedBody != nullptr)
        found = lintra::InstantiateSharedGeneric(sharedBody, arguments);
    if (found == nullptr)
    {
        const std::string message = "No compiled instance of " + lintra::ClassFullName(definition) + " for these type arguments.";
        lintra::RaiseNew<NotSupportedException>(message.c_str());
    }
    return lintra::ClassGetTypeObject(found);
}

Type* GetType(String* typeName)
{
    if (typeName == nullptr)
        RaiseArgumentNull("typeName");
    std::string name = StringMembers::ToUTF8(typeName);
    std::string assembly;
    if (const size_t comma = name.find(','); comma != std::string::npos)
    {
        assembly = name.substr(comma + 1);
        name.resize(comma);
        assembly.erase(0, assembly.find_first_not_of(' '));
        assembly.resize(assembly.find_first_of(", ") == std::string::npos ? assembly.size() : assembly.find_first_of(", "));
    }
    const size_t dot = name.rfind('.');
    const std::string ns = dot == std::string::npos ? std::string() : name.substr(0, dot);
    const std::string shortName = dot == std::string::npos ? name : name.substr(dot + 1);
    lintra::ClassInfo* found = nullptr;
    lintra::ForEachClass([&](lintra::ClassInfo* klass) {
        if (found != nullptr || klass->isGenericInstance || klass->isArray || klass->name == nullptr)
            return;
        if (shortName != klass->name || ns != (klass->ns != nullptr ? klass->ns : ""))
            return;
        if (!assembly.empty() && klass->image != lintra::FindImage(assembly.c_str()))
            return;
        found = klass;
    });
    return TypeOfClass(found);
}
} // namespace System::TypeMembers
