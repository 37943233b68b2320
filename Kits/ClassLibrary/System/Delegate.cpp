#include "Kits/ClassLibrary/System/Delegate.h"

#include "Kits/Lintra/LintraHeap.h"

#include <cstring>
#include <vector>

namespace System
{
// clang-format off
LINTRA_CLASS(Delegate, lintra::kCorlibName, "System", "Delegate", Object, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
    LINTRA_FIELD(m_target, lintra::kFieldPrivate)
    LINTRA_FIELD(method_code, lintra::kFieldPrivate)
    LINTRA_FIELD(method_ptr, lintra::kFieldPrivate)
    LINTRA_FIELD(delegates, lintra::kFieldPrivate)
LINTRA_END()
LINTRA_CLASS(MulticastDelegate, lintra::kCorlibName, "System", "MulticastDelegate", Delegate, lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSerializable)
LINTRA_END()
// clang-format on

namespace
{
void AppendSingles(Delegate* source, std::vector<Delegate*>& singles)
{
    if (source->delegates == nullptr)
    {
        singles.push_back(source);
        return;
    }
    for (int32_t i = 0; i < source->delegates->Length(); ++i)
        singles.push_back(source->delegates->Elements()[i]);
}

bool SameSingle(const Delegate* a, const Delegate* b)
{
    return a->m_target == b->m_target && a->method_code == b->method_code;
}

Delegate* FromSingles(lintra::ClassInfo* klass, const std::vector<Delegate*>& singles)
{
    if (singles.empty())
        return nullptr;
    if (singles.size() == 1)
        return singles[0];
    Delegate* combined = static_cast<Delegate*>(lintra::NewObject(klass));
    combined->m_target = singles.back()->m_target;
    combined->method_code = singles.back()->method_code;
    combined->method_ptr = singles.back()->method_ptr;
    combined->delegates = lintra::NewArrayOf<Delegate*>(&lintra::ClassStorage<Delegate>(), static_cast<intptr_t>(singles.size()));
    for (size_t i = 0; i < singles.size(); ++i)
        combined->delegates->Elements()[i] = singles[i];
    return combined;
}

const lintra::MethodInfo* InvokeMethodOf(lintra::ClassInfo* delegateClass)
{
    for (lintra::ClassInfo* klass = delegateClass; klass != nullptr; klass = klass->parent)
        for (const lintra::MethodInfo& method : klass->methods)
            if (std::strcmp(method.name, "Invoke") == 0)
                return &method;
    return nullptr;
}

bool Compatible(const lintra::TypeRecord* delegateType, const lintra::TypeRecord* methodType, bool parameter)
{
    lintra::ClassInfo* a = lintra::TypeGetClass(delegateType);
    lintra::ClassInfo* b = lintra::TypeGetClass(methodType);
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->valueType || b->valueType)
        return false;
    // Reference parameters may be more general in the method, results more specific.
    return parameter ? lintra::IsSubclassOf(a, b) : lintra::IsSubclassOf(b, a);
}

[[noreturn]] void RaiseBinding()
{
    lintra::RaiseNew<ArgumentException>("Error binding to target method.");
}
} // namespace

bool Delegate::Equals(Object* other)
{
    Delegate* that = lintra::As<Delegate>(other);
    if (that == nullptr || that->klass != klass)
        return false;
    std::vector<Delegate*> mine, theirs;
    AppendSingles(this, mine);
    AppendSingles(that, theirs);
    if (mine.size() != theirs.size())
        return false;
    for (size_t i = 0; i < mine.size(); ++i)
        if (!SameSingle(mine[i], theirs[i]))
            return false;
    return true;
}

int32_t Delegate::GetHashCode()
{
    return static_cast<int32_t>(method_code ^ (method_code >> 32));
}

Delegate* Delegate::Combine(Delegate* a, Delegate* b)
{
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    if (a->klass != b->klass)
        lintra::RaiseNew<ArgumentException>("Delegates must be of the same type.");
    std::vector<Delegate*> singles;
    AppendSingles(a, singles);
    AppendSingles(b, singles);
    return FromSingles(a->klass, singles);
}

Delegate* Delegate::Remove(Delegate* source, Delegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    std::vector<Delegate*> singles, removed;
    AppendSingles(source, singles);
    AppendSingles(value, removed);
    for (size_t start = singles.size() - std::min(singles.size(), removed.size()) + 1; start-- > 0;)
    {
        if (start + removed.size() > singles.size())
            continue;
        bool match = true;
        for (size_t i = 0; i < removed.size() && match; ++i)
            match = SameSingle(singles[start + i], removed[i]);
        if (match)
        {
            singles.erase(singles.begin() + static_cast<ptrdiff_t>(start),
                          singles.begin() + static_cast<ptrdiff_t>(start + removed.size()));
            return FromSingles(source->klass, singles);
        }
    }
    return source;
}

Delegate* NewDelegate(lintra::ClassInfo* delegateClass, Object* target, const lintra::MethodInfo* method)
{
    if (method == nullptr || method->direct == nullptr)
        RaiseArgumentNull("method");
    if (!method->IsStatic())
    {
        if (target == nullptr)
            RaiseBinding();
        method = lintra::GetVirtualMethod(target, method);
    }
    Delegate* created = static_cast<Delegate*>(lintra::NewObject(delegateClass));
    created->m_target = method->IsStatic() ? nullptr : target;
    created->method_code = reinterpret_cast<intptr_t>(method);
    created->method_ptr = reinterpret_cast<intptr_t>(method->direct);
    return created;
}

Delegate* Delegate::CreateDelegate(Type* type, Object* target, Reflection::MethodInfo* method)
{
    if (type == nullptr)
        RaiseArgumentNull("type");
    if (method == nullptr)
        RaiseArgumentNull("method");
    lintra::ClassInfo* delegateClass = lintra::ClassFromTypeObject(type);
    if (!lintra::IsSubclassOf(delegateClass, &lintra::ClassStorage<MulticastDelegate>()))
        lintra::RaiseNew<ArgumentException>("Type must derive from Delegate.");
    const lintra::MethodInfo* invoke = InvokeMethodOf(delegateClass);
    const lintra::MethodInfo* bound = method->Method();
    if (invoke == nullptr || invoke->ParameterCount() != bound->ParameterCount() ||
        !Compatible(invoke->returnType, bound->returnType, false))
        RaiseBinding();
    for (size_t i = 0; i < invoke->parameters.size(); ++i)
        if (!Compatible(invoke->parameters[i], bound->parameters[i], true))
            RaiseBinding();
    if (!bound->IsStatic() && (target == nullptr || !lintra::IsSubclassOf(target->klass, bound->klass)))
        RaiseBinding();
    return NewDelegate(delegateClass, target, bound);
}

Delegate* Delegate::CreateDelegate(Type* type, Reflection::MethodInfo* method)
{
    return CreateDelegate(type, nullptr, method);
}
} // namespace System
