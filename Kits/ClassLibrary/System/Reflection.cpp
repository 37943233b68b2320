#include "Kits/ClassLibrary/System/Reflection.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraMetadataRegistry.h"

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace System::Reflection
{
// clang-format off
LINTRA_CLASS(MemberInfo, lintra::kCorlibName, "System.Reflection", "MemberInfo", Object, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(MethodBase, lintra::kCorlibName, "System.Reflection", "MethodBase", MemberInfo, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
    LINTRA_FIELD(m_Method, lintra::kFieldPrivate)
LINTRA_END()
LINTRA_CLASS(MethodInfo, lintra::kCorlibName, "System.Reflection", "MethodInfo", MethodBase, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(ConstructorInfo, lintra::kCorlibName, "System.Reflection", "ConstructorInfo", MethodBase, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
LINTRA_END()
LINTRA_CLASS(ParameterInfo, lintra::kCorlibName, "System.Reflection", "ParameterInfo", Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(ClassImpl, lintra::kFieldFamily)
    LINTRA_FIELD(PositionImpl, lintra::kFieldFamily)
LINTRA_END()
// clang-format on

namespace
{
using lintra::TypeCode;

bool IsPrimitiveCode(TypeCode code)
{
    return code >= TypeCode::Boolean && code <= TypeCode::R8;
}

// The primitive widenings of the reflection binder.
bool CanWiden(TypeCode from, TypeCode to)
{
    if (from == to)
        return true;
    auto among = [to](std::initializer_list<TypeCode> targets) {
        for (TypeCode target : targets)
            if (target == to)
                return true;
        return false;
    };
    using enum TypeCode;
    switch (from)
    {
    case Char: return among({U2, U4, I4, U8, I8, R4, R8});
    case I1: return among({I2, I4, I8, R4, R8});
    case U1: return among({Char, U2, I2, U4, I4, U8, I8, R4, R8});
    case I2: return among({I4, I8, R4, R8});
    case U2: return among({U4, I4, U8, I8, R4, R8});
    case I4: return among({I8, R4, R8});
    case U4: return among({U8, I8, R4, R8});
    case I8:
    case U8: return among({R4, R8});
    case R4: return among({R8});
    default: return false;
    }
}

// A primitive of one code written as another (only along the widenings above).
void WidenInto(TypeCode from, const void* source, TypeCode to, void* target)
{
    using enum TypeCode;
    auto load = [source](auto sample) {
        decltype(sample) value;
        std::memcpy(&value, source, sizeof(value));
        return value;
    };
    double real = 0.0;
    int64_t integer = 0;
    uint64_t unsignedValue = 0;
    switch (from)
    {
    case Char: unsignedValue = load(char16_t{}); break;
    case I1: integer = load(int8_t{}); break;
    case U1: unsignedValue = load(uint8_t{}); break;
    case I2: integer = load(int16_t{}); break;
    case U2: unsignedValue = load(uint16_t{}); break;
    case I4: integer = load(int32_t{}); break;
    case U4: unsignedValue = load(uint32_t{}); break;
    case I8: integer = load(int64_t{}); break;
    case U8: unsignedValue = load(uint64_t{}); break;
    case R4: real = load(float{}); break;
    default: break;
    }
    const bool isUnsigned = from == Char || from == U1 || from == U2 || from == U4 || from == U8;
    if (from != R4)
        real = isUnsigned ? static_cast<double>(unsignedValue) : static_cast<double>(integer);
    if (isUnsigned)
        integer = static_cast<int64_t>(unsignedValue);
    auto store = [target](auto value) { std::memcpy(target, &value, sizeof(value)); };
    switch (to)
    {
    case Char: store(static_cast<char16_t>(integer)); break;
    case I2: store(static_cast<int16_t>(integer)); break;
    case U2: store(static_cast<uint16_t>(integer)); break;
    case I4: store(static_cast<int32_t>(integer)); break;
    case U4: store(static_cast<uint32_t>(integer)); break;
    case I8: store(integer); break;
    case U8: store(static_cast<uint64_t>(integer)); break;
    case R4: store(static_cast<float>(real)); break;
    case R8: store(real); break;
    default: break;
    }
}

TypeCode BoxedCode(const Object* boxed)
{
    const lintra::ClassInfo* klass = boxed->klass;
    return klass->valueType && !klass->isEnum && klass->type != nullptr ? klass->type->code : TypeCode::End;
}

bool IsReferenceType(const lintra::TypeRecord* type)
{
    const lintra::ClassInfo* klass = lintra::TypeGetClass(type);
    return klass == nullptr || !klass->valueType;
}

// The argument block of a call: each slot points at a value or is the reference itself.
struct ArgumentBlock
{
    std::vector<void*> slots;
    std::vector<uint64_t> widened;
};

// False when an argument does not fit its parameter.
bool BuildArguments(const lintra::MethodInfo* method, lintra::ArrayOf<Object*>* arguments, ArgumentBlock& block)
{
    const size_t count = method->parameters.size();
    block.slots.assign(count, nullptr);
    block.widened.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        const lintra::TypeRecord* parameter = method->parameters[i];
        Object* argument = arguments->Elements()[i];
        if (!ArgumentFits(parameter, argument))
            return false;
        if (IsReferenceType(parameter) && !parameter->byref)
        {
            block.slots[i] = argument;
            continue;
        }
        if (argument == nullptr)
            return false; // a value parameter needs a value
        char* data = reinterpret_cast<char*>(argument) + sizeof(Object);
        const TypeCode from = BoxedCode(argument);
        if (IsPrimitiveCode(parameter->code) && from != parameter->code)
        {
            WidenInto(from, data, parameter->code, &block.widened[i]);
            block.slots[i] = &block.widened[i];
        }
        else
            block.slots[i] = data;
    }
    return true;
}

[[noreturn]] void RaiseInvocation(Object* thrown)
{
    Exception* wrapper = ExceptionMembers::Create(&lintra::ClassStorage<TargetInvocationException>(),
                                                  StringMembers::FromUTF8("Exception has been thrown by the target of an invocation."),
                                                  lintra::As<Exception>(thrown));
    lintra::Raise(wrapper);
}

Object* Call(const lintra::MethodInfo* method, Object* target, ArgumentBlock& block)
{
    Object* thrown = nullptr;
    Object* result = method->invoker(method, target, block.slots.data(), &thrown, nullptr);
    if (thrown != nullptr)
        RaiseInvocation(thrown);
    return result;
}

struct ReflectionCache
{
    std::mutex mutex;
    std::unordered_map<const lintra::MethodInfo*, uint32_t> handles; // strong GC handles
};

ReflectionCache& GetCache()
{
    static ReflectionCache* cache = new ReflectionCache();
    return *cache;
}
} // namespace

bool ArgumentFits(const lintra::TypeRecord* parameterType, const Object* argument)
{
    lintra::ClassInfo* parameterClass = lintra::TypeGetClass(parameterType);
    if (argument == nullptr)
        return IsReferenceType(parameterType) || parameterType->byref;
    if (parameterClass != nullptr && lintra::IsSubclassOf(argument->klass, parameterClass))
        return true;
    return IsPrimitiveCode(parameterType->code) && CanWiden(BoxedCode(argument), parameterType->code);
}

MethodBase* MethodBaseOf(const lintra::MethodInfo* method)
{
    if (method == nullptr)
        return nullptr;
    ReflectionCache& cache = GetCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto found = cache.handles.find(method);
    if (found != cache.handles.end())
        return static_cast<MethodBase*>(lintra::GCHandleGetTarget(found->second));
    const bool constructor = std::strcmp(method->name, ".ctor") == 0;
    MethodBase* object = constructor ? static_cast<MethodBase*>(lintra::New<ConstructorInfo>(&lintra::ClassStorage<ConstructorInfo>()))
                                     : lintra::New<MethodInfo>(&lintra::ClassStorage<MethodInfo>());
    object->m_Method = reinterpret_cast<intptr_t>(method);
    cache.handles.emplace(method, lintra::GCHandleNew(object, lintra::GCHandleKind::Strong));
    return object;
}

MethodInfo* MethodInfoOf(const lintra::MethodInfo* method)
{
    return lintra::As<MethodInfo>(MethodBaseOf(method));
}

String* MethodBase::get_Name()
{
    return StringMembers::FromUTF8(Method()->name);
}

Type* MethodBase::get_DeclaringType()
{
    return lintra::ClassGetTypeObject(Method()->klass);
}

bool MethodBase::get_IsStatic()
{
    return Method()->IsStatic();
}

lintra::ArrayOf<ParameterInfo*>* MethodBase::GetParameters()
{
    const lintra::MethodInfo* method = Method();
    auto* parameters = lintra::NewArrayOf<ParameterInfo*>(lintra::ClassOf<ParameterInfo*>(), method->ParameterCount());
    for (int32_t i = 0; i < method->ParameterCount(); ++i)
    {
        ParameterInfo* parameter = lintra::New<ParameterInfo>(&lintra::ClassStorage<ParameterInfo>());
        parameter->ClassImpl = lintra::ClassGetTypeObject(lintra::TypeGetClass(method->parameters[static_cast<size_t>(i)]));
        parameter->PositionImpl = i;
        parameters->Elements()[i] = parameter;
    }
    return parameters;
}

Object* MethodBase::Invoke(Object* target, lintra::ArrayOf<Object*>* parameters)
{
    const lintra::MethodInfo* method = Method();
    const int32_t given = parameters != nullptr ? parameters->Length() : 0;
    if (given != method->ParameterCount())
        lintra::RaiseNew<TargetParameterCountException>("Parameter count mismatch.");
    if (!method->IsStatic() && target == nullptr)
        lintra::RaiseNew<TargetException>("Non-static method requires a target.");
    if (!method->IsStatic() && !lintra::IsSubclassOf(target->klass, method->klass))
        lintra::RaiseNew<TargetException>("Object does not match target type.");
    ArgumentBlock block;
    if (parameters != nullptr && !BuildArguments(method, parameters, block))
    {
        for (int32_t i = 0; i < given; ++i)
        {
            Object* argument = parameters->Elements()[i];
            const lintra::TypeRecord* parameter = method->parameters[static_cast<size_t>(i)];
            if (ArgumentFits(parameter, argument) && !(argument == nullptr && !IsReferenceType(parameter)))
                continue;
            const std::string message = "Object of type '" +
                                        (argument != nullptr ? lintra::ClassFullName(argument->klass) : std::string("null")) +
                                        "' cannot be converted to type '" + lintra::TypeFullName(parameter) + "'.";
            lintra::RaiseNew<ArgumentException>(message.c_str());
        }
    }
    if (!method->IsStatic())
        method = lintra::GetVirtualMethod(target, method);
    return Call(method, target, block);
}

Type* MethodInfo::get_ReturnType()
{
    return lintra::ClassGetTypeObject(lintra::TypeGetClass(Method()->returnType));
}

Object* ConstructorInfo::Invoke(lintra::ArrayOf<Object*>* parameters)
{
    Object* object = lintra::NewObject(Method()->klass);
    MethodBase::Invoke(object, parameters);
    return object;
}
} // namespace System::Reflection
