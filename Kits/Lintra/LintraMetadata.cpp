#include "Kits/Lintra/LintraMetadata.h"

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraMetadataRegistry.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace lintra
{
namespace
{
struct ClassKey
{
    const Image* image;
    std::string_view ns;
    std::string_view name;
    bool operator==(const ClassKey&) const = default;
};

struct ClassKeyHash
{
    size_t operator()(const ClassKey& key) const
    {
        const size_t a = std::hash<std::string_view>()(key.ns);
        const size_t b = std::hash<std::string_view>()(key.name);
        return (a * 31 + b) ^ reinterpret_cast<uintptr_t>(key.image);
    }
};

struct PendingImplementation
{
    ClassInfo* interfaceClass;
    const char* interfaceMethod;
    const char* methodName;
};

// Everything here is native memory that never holds managed objects.
struct Registry
{
    std::recursive_mutex mutex;
    std::deque<ClassDefinition> definitions;
    size_t linkedDefinitions = 0;
    bool started = false;
    bool linking = false;
    std::deque<Image> images;
    std::unordered_map<ClassKey, ClassInfo*, ClassKeyHash> byName;
    std::unordered_set<const void*> classes;
    std::vector<ClassInfo*> classList;
    std::unordered_map<ClassInfo*, ClassInfo*> arrayClasses; // element -> array class
    std::unordered_map<const TypeRecord*, void (*)(void*)> arrayConstructors; // element type -> ArrayOf<E>
    std::deque<std::string> names;
    std::deque<TypeRecord> typeRecords;
    std::unordered_map<ClassInfo*, std::vector<PendingImplementation>> implementations;
};

Registry& GetRegistry()
{
    static Registry* registry = new Registry();
    return *registry;
}

bool SameParameters(const MethodInfo& a, const MethodInfo& b)
{
    return a.parameters == b.parameters;
}

void RegisterClassRecord(Registry& registry, ClassInfo* klass)
{
    if (registry.classes.insert(klass).second)
        registry.classList.push_back(klass);
}

void SetIdentity(Registry& registry, ClassDefinition& definition)
{
    ClassInfo& klass = *definition.klass;
    if (klass.name != nullptr)
    {
        definition.describe = nullptr;
        ReportLogMessage(FormatString("Lintra: class '%s' is registered twice; the second registration is ignored",
                                      definition.name)
                             .c_str(),
                         0, __FILE__, __LINE__, 1, 0);
        return;
    }
    klass.ns = definition.ns;
    klass.name = definition.name;
    klass.image = GetOrCreateImage(definition.image);
    klass.parent = definition.parent;
    klass.flags = definition.flags;
    klass.valueType = definition.valueType;
    klass.isEnum = definition.isEnum;
    klass.isGenericInstance = definition.isGenericInstance;
    klass.isGenericDefinition = definition.isGenericDefinition;
    klass.hasFinalizer = definition.hasFinalizer;
    klass.instanceSize = definition.instanceSize;
    klass.type = definition.type;
    klass.element = definition.element;
    klass.rawConstruct = definition.rawConstruct;
    if (!klass.isGenericInstance)
    {
        klass.image->classes.push_back(&klass);
        registry.byName.emplace(ClassKey{klass.image, klass.ns, klass.name}, &klass);
    }
    RegisterClassRecord(registry, &klass);
}

bool IsReferenceCode(TypeCode code)
{
    switch (code)
    {
    case TypeCode::String:
    case TypeCode::Class:
    case TypeCode::Object:
    case TypeCode::SzArray:
    case TypeCode::Array:
        return true;
    default:
        return false;
    }
}

void LinkClass(Registry& registry, ClassInfo* klass);

bool TypeHoldsReferences(Registry& registry, const TypeRecord* type)
{
    if (IsReferenceCode(type->code))
        return true;
    if (type->code == TypeCode::GenericInst)
        return !type->klass->valueType || type->klass->hasReferences;
    if (type->code == TypeCode::ValueType && type->klass != nullptr)
    {
        LinkClass(registry, type->klass);
        return type->klass->hasReferences;
    }
    return false;
}

void AssignSlots(ClassInfo* klass)
{
    for (MethodInfo& method : klass->methods)
    {
        method.klass = klass;
        method.slot = -1;
        if ((method.flags & kMethodVirtual) == 0 || (klass->flags & kClassInterface) != 0)
            continue;
        for (size_t slot = 0; slot < klass->vtable.size(); ++slot)
        {
            const MethodInfo* inherited = klass->vtable[slot];
            if (std::strcmp(inherited->name, method.name) == 0 && SameParameters(*inherited, method))
            {
                method.slot = static_cast<int32_t>(slot);
                klass->vtable[slot] = &method;
                break;
            }
        }
        if (method.slot < 0)
        {
            method.slot = static_cast<int32_t>(klass->vtable.size());
            klass->vtable.push_back(&method);
        }
    }
}

const MethodInfo* FindImplementation(const ClassInfo* klass, const MethodInfo& interfaceMethod)
{
    for (const ClassInfo* current = klass; current != nullptr; current = current->parent)
    {
        for (const MethodInfo& method : current->methods)
        {
            if (!method.IsStatic() && std::strcmp(method.name, interfaceMethod.name) == 0 &&
                SameParameters(method, interfaceMethod))
                return &method;
        }
    }
    return nullptr;
}

void LinkInterfaces(Registry& registry, ClassInfo* klass)
{
    std::vector<ClassInfo*> own = std::move(klass->interfaces);
    klass->interfaces = klass->parent != nullptr ? klass->parent->interfaces : std::vector<ClassInfo*>();
    for (ClassInfo* interfaceClass : own)
    {
        LinkClass(registry, interfaceClass);
        for (ClassInfo* inherited : interfaceClass->interfaces)
            klass->interfaces.push_back(inherited);
        klass->interfaces.push_back(interfaceClass);
    }
    for (const PendingImplementation& pending : registry.implementations[klass])
    {
        const MethodInfo* interfaceMethod = nullptr;
        const MethodInfo* implementation = nullptr;
        for (const MethodInfo& method : pending.interfaceClass->methods)
            if (std::strcmp(method.name, pending.interfaceMethod) == 0)
                interfaceMethod = &method;
        for (const MethodInfo& method : klass->methods)
            if (std::strcmp(method.name, pending.methodName) == 0)
                implementation = &method;
        if (interfaceMethod == nullptr || implementation == nullptr)
        {
            ReportLogMessage(FormatString("Lintra: class '%s' implements '%s.%s' with an unknown method", klass->name,
                                          pending.interfaceClass->name, pending.interfaceMethod)
                                 .c_str(),
                             0, __FILE__, __LINE__, 1, 0);
            continue;
        }
        klass->interfaceImpl.emplace_back(interfaceMethod, implementation);
    }
    registry.implementations.erase(klass);
    if ((klass->flags & kClassInterface) != 0)
        return;
    for (ClassInfo* interfaceClass : own)
    {
        for (const MethodInfo& interfaceMethod : interfaceClass->methods)
        {
            bool explicitlyImplemented = false;
            for (const auto& entry : klass->interfaceImpl)
                explicitlyImplemented |= entry.first == &interfaceMethod;
            if (explicitlyImplemented)
                continue;
            if (const MethodInfo* implementation = FindImplementation(klass, interfaceMethod))
                klass->interfaceImpl.emplace_back(&interfaceMethod, implementation);
        }
    }
}

void LinkClass(Registry& registry, ClassInfo* klass)
{
    if (klass->finalized)
        return;
    klass->finalized = true;
    if (klass->name == nullptr)
    {
        ReportLogMessage("Lintra: a class is used that was never registered", 0, __FILE__, __LINE__, 1, 0);
        klass->name = "<unregistered>";
        klass->ns = "";
        klass->image = GetCorlib();
        klass->type = &registry.typeRecords.emplace_back(TypeRecord{TypeCode::Class, klass, nullptr, false});
        RegisterClassRecord(registry, klass);
    }
    ClassInfo* parent = klass->parent;
    if (parent != nullptr)
    {
        LinkClass(registry, parent);
        klass->depth = parent->depth + 1;
        klass->ancestors = parent->ancestors;
        klass->vtable = parent->vtable;
        klass->hasFinalizer |= parent->hasFinalizer;
        klass->hasReferences = parent->hasReferences;
    }
    else
    {
        klass->depth = 0;
        klass->ancestors.clear();
    }
    klass->ancestors.push_back(klass);
    for (FieldInfo& field : klass->fields)
    {
        field.parent = klass;
        if ((field.flags & kFieldStatic) == 0 && TypeHoldsReferences(registry, field.type))
            klass->hasReferences = true;
    }
    AssignSlots(klass);
    LinkInterfaces(registry, klass);
}

ClassRegistrationCheck s_RegistrationCheck = nullptr;

void LinkPendingDefinitions(Registry& registry)
{
    // Describing a class may record new definitions (generic instances it uses); they get
    // their identity and members before anything is linked.
    const size_t first = registry.linkedDefinitions;
    size_t described = first;
    while (described < registry.definitions.size())
    {
        const size_t end = registry.definitions.size();
        for (size_t i = described; i < end; ++i)
            SetIdentity(registry, registry.definitions[i]);
        for (size_t i = described; i < end; ++i)
        {
            const ClassDefinition& definition = registry.definitions[i];
            ClassBuilder builder(*definition.klass);
            if (definition.describe != nullptr)
                definition.describe(builder);
        }
        described = end;
    }
    registry.linkedDefinitions = registry.definitions.size();
    for (size_t i = first; i < registry.definitions.size(); ++i)
    {
        ClassDefinition& definition = registry.definitions[i];
        definition.klass->conventionMethods = definition.conventionMethods;
        LinkClass(registry, definition.klass);
    }
    if (s_RegistrationCheck == nullptr)
        return;
    for (size_t i = first; i < registry.definitions.size(); ++i)
    {
        const ClassInfo& klass = *registry.definitions[i].klass;
        if (klass.conventionMethods.count != 0)
            s_RegistrationCheck(klass, klass.conventionMethods);
    }
}
} // namespace

void SetClassRegistrationCheck(ClassRegistrationCheck check)
{
    s_RegistrationCheck = check;
}

std::recursive_mutex& MetadataMutex()
{
    return GetRegistry().mutex;
}

const ClassDefinition& AddClassDefinition(const ClassDefinition& definition)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    const ClassDefinition& stored = registry.definitions.emplace_back(definition);
    // During linking the running pass picks the new definition up.
    if (registry.started && !registry.linking)
    {
        registry.linking = true;
        LinkPendingDefinitions(registry);
        registry.linking = false;
    }
    return stored;
}

void LinkRegisteredClasses()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    registry.started = true;
    registry.linking = true;
    LinkPendingDefinitions(registry);
    registry.linking = false;
}

Image* GetOrCreateImage(const char* fileName)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (Image& image : registry.images)
        if (std::strcmp(image.fileName, fileName) == 0)
            return &image;
    Image& image = registry.images.emplace_back();
    image.fileName = registry.names.emplace_back(fileName).c_str();
    return &image;
}

Image* FindImage(const char* assemblyName)
{
    if (assemblyName == nullptr)
        return nullptr;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    const std::string name = assemblyName;
    for (const std::string& candidate : {name, name + ".dll", name + ".exe"})
        for (Image& image : registry.images)
            if (candidate == image.fileName)
                return &image;
    return nullptr;
}

Image* GetCorlib()
{
    return GetOrCreateImage(kCorlibName);
}

ClassInfo* ClassFromName(Image* image, const char* ns, const char* name)
{
    if (image == nullptr || ns == nullptr || name == nullptr)
        return nullptr;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    const auto found = registry.byName.find(ClassKey{image, ns, name});
    return found != registry.byName.end() ? found->second : nullptr;
}

const FieldInfo* ClassGetFieldFromName(ClassInfo* klass, const char* name)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    for (const FieldInfo& field : klass->fields)
        if (std::strcmp(field.name, name) == 0)
            return &field;
    return nullptr;
}

bool IsSubclassOf(const ClassInfo* klass, const ClassInfo* other)
{
    if (klass == nullptr || other == nullptr)
        return false;
    if (klass == other || other == &ClassStorage<Object>())
        return true;
    if (klass->depth >= other->depth && static_cast<size_t>(other->depth) < klass->ancestors.size() &&
        klass->ancestors[other->depth] == other)
        return true;
    for (const ClassInfo* interfaceClass : klass->interfaces)
        if (interfaceClass == other)
            return true;
    return false;
}

const AttrRecord* FindAttribute(const std::vector<AttrRecord>& attributes, const ClassInfo* attrClass)
{
    for (const AttrRecord& attribute : attributes)
        if (IsSubclassOf(attribute.attrClass, attrClass))
            return &attribute;
    return nullptr;
}

bool HasAttribute(const std::vector<AttrRecord>& attributes, const ClassInfo* attrClass)
{
    return FindAttribute(attributes, attrClass) != nullptr;
}

int32_t ElementSizeOfType(const TypeRecord* type)
{
    if (type == nullptr)
        return -1;
    const int code = static_cast<int>(type->code);
    switch (type->code)
    {
    case TypeCode::Void: return 0;
    case TypeCode::Boolean:
    case TypeCode::I1:
    case TypeCode::U1: return 1;
    case TypeCode::Char:
    case TypeCode::I2:
    case TypeCode::U2: return 2;
    case TypeCode::I4:
    case TypeCode::U4:
    case TypeCode::R4: return 4;
    case TypeCode::ValueType:
        if (type->klass == nullptr)
            return -1;
        if (type->klass->isEnum)
            return ElementSizeOfType(type->klass->element);
        return type->klass->instanceSize - static_cast<int32_t>(sizeof(Object));
    case TypeCode::GenericInst:
        if (type->klass != nullptr && type->klass->valueType)
            return type->klass->instanceSize - static_cast<int32_t>(sizeof(Object));
        return 8;
    default: break;
    }
    if (code == 0 || code == 16 || code == 22 || code == 23 || code == 26 || code == 27 || code >= 31)
        return -1;
    return 8;
}

int32_t ArrayElementSize(const ClassInfo* klass)
{
    return klass != nullptr ? ElementSizeOfType(klass->type) : -1;
}

// The C++ type an array of `element` is built as: the ArrayOf that translated code named for
// the element class, else for its nearest base class (ArrayOf<Derived*> derives from
// ArrayOf<Base*>, so every view of a base stays the object's real type); an array of
// references nobody named is object[]. Value types have no covariance: their own ArrayOf or a
// plain Array.
static void (*ArrayConstructorFor(Registry& registry, const ClassInfo* element))(void*)
{
    for (const ClassInfo* klass = element; klass != nullptr; klass = klass->parent)
    {
        const auto found = registry.arrayConstructors.find(klass->type);
        if (found != registry.arrayConstructors.end())
            return found->second;
        if (klass->valueType)
            return &ConstructRaw<Array>;
    }
    const TypeRecord* type = element->type;
    const bool reference = type == nullptr || IsReferenceCode(type->code) ||
                           (type->code == TypeCode::GenericInst && !element->valueType);
    return reference ? &ConstructRaw<ArrayOf<Object*>> : &ConstructRaw<Array>;
}

ClassInfo* ArrayClassGet(ClassInfo* element)
{
    if (element == nullptr)
        return nullptr;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    auto found = registry.arrayClasses.find(element);
    if (found != registry.arrayClasses.end())
        return found->second;
    ClassInfo* klass = new ClassInfo();
    klass->ns = element->ns;
    klass->name = registry.names.emplace_back(std::string(element->name != nullptr ? element->name : "") + "[]").c_str();
    klass->image = element->image;
    klass->parent = &ClassStorage<Array>();
    klass->flags = kClassPublic | kClassSealed | kClassSerializable;
    klass->isArray = true;
    klass->element = element->type;
    klass->type = &registry.typeRecords.emplace_back(TypeRecord{TypeCode::SzArray, klass, element->type, false});
    klass->instanceSize = static_cast<int32_t>(sizeof(Array));
    klass->rawConstruct = ArrayConstructorFor(registry, element);
    registry.arrayClasses.emplace(element, klass);
    RegisterClassRecord(registry, klass);
    LinkClass(registry, klass);
    klass->hasReferences = TypeHoldsReferences(registry, element->type);
    return klass;
}

void RegisterArrayConstructor(const TypeRecord* elementType, void (*rawConstruct)(void*))
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    registry.arrayConstructors[elementType] = rawConstruct;
    // Array classes of this element and of classes derived from it may now be built nearer
    // their element class.
    for (auto& entry : registry.arrayClasses)
        entry.second->rawConstruct = ArrayConstructorFor(registry, entry.first);
}

ClassInfo* TypeGetClass(const TypeRecord* type)
{
    if (type == nullptr)
        return nullptr;
    std::atomic_ref<ClassInfo*> slot(const_cast<TypeRecord*>(type)->klass);
    ClassInfo* klass = slot.load(std::memory_order_acquire);
    if (klass == nullptr && type->code == TypeCode::SzArray)
    {
        klass = ArrayClassGet(TypeGetClass(type->element));
        slot.store(klass, std::memory_order_release);
    }
    return klass;
}

const MethodInfo* GetVirtualMethod(const Object* object, const MethodInfo* method)
{
    if (object == nullptr || method == nullptr)
        return nullptr;
    const ClassInfo* klass = object->klass;
    if (method->klass != nullptr && (method->klass->flags & kClassInterface) != 0)
    {
        for (const ClassInfo* current = klass; current != nullptr; current = current->parent)
            for (const auto& entry : current->interfaceImpl)
                if (entry.first == method)
                    return entry.second;
        return nullptr;
    }
    if (method->slot >= 0 && static_cast<size_t>(method->slot) < klass->vtable.size() &&
        IsSubclassOf(klass, method->klass))
        return klass->vtable[method->slot];
    return method;
}

std::string ClassFullName(const ClassInfo* klass)
{
    if (klass == nullptr)
        return std::string();
    std::string name;
    if (klass->ns != nullptr && klass->ns[0] != '\0')
    {
        name = klass->ns;
        name += '.';
    }
    name += klass->name != nullptr ? klass->name : "";
    if (klass->isGenericInstance && !klass->genericArguments.empty())
    {
        name += '<';
        for (size_t i = 0; i < klass->genericArguments.size(); ++i)
        {
            if (i != 0)
                name += ',';
            name += TypeFullName(klass->genericArguments[i]);
        }
        name += '>';
    }
    return name;
}

std::string TypeFullName(const TypeRecord* type)
{
    if (type == nullptr)
        return std::string();
    std::string name = type->code == TypeCode::SzArray ? TypeFullName(type->element) + "[]" : ClassFullName(type->klass);
    if (type->byref)
        name += '&';
    return name;
}

bool IsRegisteredClass(const void* pointer)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    return registry.classes.count(pointer) != 0;
}

std::vector<ClassInfo*> SnapshotClasses()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    return registry.classList;
}

void ConstructBoxedValue(void* memory)
{
    new (memory) Object(RawInit{});
}

ClassInfo* ValueTypeBaseClass()
{
    return &ClassStorage<ValueType>();
}

ClassInfo* EnumBaseClass()
{
    return &ClassStorage<Enum>();
}

ClassBuilder::ClassBuilder(ClassInfo& klass) : m_Class(klass), m_AttributeTarget(&klass.attributes)
{
}

void ClassBuilder::Field(const char* name, size_t offset, const TypeRecord* type, uint16_t flags)
{
    // Offsets of a value type's fields count the header of its boxed form.
    const size_t header = m_Class.valueType ? sizeof(Object) : 0;
    FieldInfo& field = m_Class.fields.emplace_back();
    field.name = name;
    field.type = type;
    field.parent = &m_Class;
    field.offset = static_cast<int32_t>(offset + header);
    field.flags = flags;
    m_AttributeTarget = &field.attributes;
}

void ClassBuilder::StaticField(const char* name, void* address, const TypeRecord* type, uint16_t flags)
{
    FieldInfo& field = m_Class.fields.emplace_back();
    field.name = name;
    field.type = type;
    field.parent = &m_Class;
    field.offset = -1;
    field.flags = flags | kFieldStatic;
    field.staticAddress = address;
    m_AttributeTarget = &field.attributes;
}

void ClassBuilder::Literal(const char* name, const TypeRecord* type, uint16_t access)
{
    FieldInfo& field = m_Class.fields.emplace_back();
    field.name = name;
    field.type = type;
    field.parent = &m_Class;
    field.offset = -1;
    field.flags = (access & kFieldAccessMask) | kFieldStatic | kFieldLiteral;
    m_AttributeTarget = &field.attributes;
}

void ClassBuilder::Method(const char* name, uint16_t flags, std::vector<const TypeRecord*> parameters,
                          const TypeRecord* returnType, Invoker invoker, void* direct)
{
    MethodInfo& method = m_Class.methods.emplace_back();
    method.name = name;
    method.klass = &m_Class;
    method.flags = flags;
    method.parameters = std::move(parameters);
    method.returnType = returnType;
    method.invoker = invoker;
    method.direct = direct;
    method.slot = -1;
    m_AttributeTarget = &method.attributes;
}

void ClassBuilder::GenericMethodDefinition(const char* name, uint16_t flags, int32_t parameterCount)
{
    MethodInfo& method = m_Class.methods.emplace_back();
    method.name = name;
    method.klass = &m_Class;
    method.flags = flags;
    method.parameters.assign(static_cast<size_t>(parameterCount), TypeOf<Object*>());
    method.returnType = TypeOf<Object*>();
    method.slot = -1;
    method.isGenericDefinition = true;
    m_AttributeTarget = &method.attributes;
}

void ClassBuilder::ClassConstructor(void (*function)())
{
    m_Class.classConstructor = function;
}

void ClassBuilder::Implements(ClassInfo* interfaceClass)
{
    m_Class.interfaces.push_back(interfaceClass);
}

void ClassBuilder::Implement(ClassInfo* interfaceClass, const char* interfaceMethod, const char* methodName)
{
    GetRegistry().implementations[&m_Class].push_back(PendingImplementation{interfaceClass, interfaceMethod, methodName});
}

void ClassBuilder::Attribute(ClassInfo* attributeClass, const char* argument)
{
    m_AttributeTarget->push_back(AttrRecord{attributeClass, argument, nullptr});
}

void ClassBuilder::AttributeObject(ClassInfo* attributeClass, Object* (*make)())
{
    m_AttributeTarget->push_back(AttrRecord{attributeClass, nullptr, make});
}
} // namespace lintra

namespace lintra
{
const MethodInfo* MethodFromInvoker(Invoker invoker)
{
    if (invoker == nullptr)
        return nullptr;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (const ClassInfo* klass : registry.classList)
        for (const MethodInfo& method : klass->methods)
            if (method.invoker == invoker)
                return &method;
    return nullptr;
}

namespace
{
// The argument type standing for System.Object in the shared body, replaced by `argument`.
const TypeRecord* SubstituteArgument(Registry& registry, const TypeRecord* type, const TypeRecord* shared,
                                     const TypeRecord* argument)
{
    if (type == shared)
        return argument;
    if (type != nullptr && type->code == TypeCode::SzArray && type->element == shared)
        return &registry.typeRecords.emplace_back(TypeRecord{TypeCode::SzArray, nullptr, argument, type->byref});
    return type;
}
} // namespace

ClassInfo* InstantiateSharedGeneric(ClassInfo* sharedBody, const std::vector<const TypeRecord*>& arguments)
{
    if (sharedBody == nullptr || !sharedBody->isGenericInstance ||
        arguments.size() != sharedBody->genericArguments.size())
        return nullptr;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (ClassInfo* klass : registry.classList)
        if (klass->isGenericInstance && klass->rawConstruct == sharedBody->rawConstruct &&
            klass->genericArguments == arguments && klass->image == sharedBody->image)
            return klass;
    ClassInfo* klass = new ClassInfo();
    klass->ns = sharedBody->ns;
    klass->name = sharedBody->name;
    klass->image = sharedBody->image;
    klass->parent = sharedBody->parent;
    klass->flags = sharedBody->flags;
    klass->isGenericInstance = true;
    klass->hasFinalizer = sharedBody->hasFinalizer;
    klass->hasReferences = sharedBody->hasReferences;
    klass->instanceSize = sharedBody->instanceSize;
    klass->rawConstruct = sharedBody->rawConstruct;
    klass->type = &registry.typeRecords.emplace_back(TypeRecord{TypeCode::GenericInst, klass, nullptr, false});
    klass->genericArguments = arguments;
    klass->depth = sharedBody->depth;
    klass->ancestors = sharedBody->ancestors;
    klass->ancestors.back() = klass;
    klass->attributes = sharedBody->attributes;
    klass->interfaces = sharedBody->interfaces;
    klass->fields = sharedBody->fields;
    for (FieldInfo& field : klass->fields)
    {
        field.parent = klass;
        for (size_t i = 0; i < arguments.size(); ++i)
            field.type = SubstituteArgument(registry, field.type, sharedBody->genericArguments[i], arguments[i]);
    }
    klass->methods = sharedBody->methods;
    klass->vtable = sharedBody->vtable;
    for (MethodInfo& method : klass->methods)
    {
        const MethodInfo* original = &sharedBody->methods[static_cast<size_t>(&method - klass->methods.data())];
        method.klass = klass;
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            for (const TypeRecord*& parameter : method.parameters)
                parameter = SubstituteArgument(registry, parameter, sharedBody->genericArguments[i], arguments[i]);
            method.returnType =
                SubstituteArgument(registry, method.returnType, sharedBody->genericArguments[i], arguments[i]);
        }
        for (const MethodInfo*& entry : klass->vtable)
            if (entry == original)
                entry = &method;
    }
    for (const auto& [interfaceMethod, implementation] : sharedBody->interfaceImpl)
    {
        const MethodInfo* mapped = implementation;
        if (implementation->klass == sharedBody)
            mapped = &klass->methods[static_cast<size_t>(implementation - sharedBody->methods.data())];
        klass->interfaceImpl.emplace_back(interfaceMethod, mapped);
    }
    klass->finalized = true;
    RegisterClassRecord(registry, klass);
    return klass;
}
} // namespace lintra

namespace lintra
{
const MethodInfo* FindInterfaceMethod(ClassInfo* interfaceClass, const char* name,
                                      const std::vector<const TypeRecord*>& parameters)
{
    if (interfaceClass == nullptr)
        return nullptr;
    for (const MethodInfo& method : interfaceClass->methods)
        if (std::strcmp(method.name, name) == 0 && method.parameters == parameters)
            return &method;
    return nullptr;
}
} // namespace lintra
