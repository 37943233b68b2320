#include "Kits/ClassLibrary/System/IComparable.h"

#include "Kits/ClassLibrary/System/Collections/Comparer.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"

#include <cstring>

namespace System
{
// clang-format off
LINTRA_CLASS(IComparable, lintra::kCorlibName, "System", "IComparable", Object, lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(CompareTo)
LINTRA_END()
// clang-format on

namespace
{
template <class V>
int32_t CompareBoxed(const Object* a, const Object* b)
{
    V x, y;
    std::memcpy(&x, reinterpret_cast<const char*>(a) + sizeof(Object), sizeof(V));
    std::memcpy(&y, reinterpret_cast<const char*>(b) + sizeof(Object), sizeof(V));
    return Collections::Generic::Comparer<V>::Compare(x, y);
}

// Boxed primitives and enums of one class compare by value, as their CompareTo does; false when
// the two are not such a pair.
bool CompareBoxedPrimitives(const Object* a, const Object* b, int32_t& order)
{
    const lintra::ClassInfo* klass = a->klass;
    if (klass != b->klass || !klass->valueType || klass->type == nullptr)
        return false;
    const lintra::TypeCode code = klass->isEnum && klass->element != nullptr ? klass->element->code : klass->type->code;
    switch (code)
    {
    case lintra::TypeCode::Boolean: order = CompareBoxed<bool>(a, b); return true;
    case lintra::TypeCode::Char: order = CompareBoxed<char16_t>(a, b); return true;
    case lintra::TypeCode::I1: order = CompareBoxed<int8_t>(a, b); return true;
    case lintra::TypeCode::U1: order = CompareBoxed<uint8_t>(a, b); return true;
    case lintra::TypeCode::I2: order = CompareBoxed<int16_t>(a, b); return true;
    case lintra::TypeCode::U2: order = CompareBoxed<uint16_t>(a, b); return true;
    case lintra::TypeCode::I4: order = CompareBoxed<int32_t>(a, b); return true;
    case lintra::TypeCode::U4: order = CompareBoxed<uint32_t>(a, b); return true;
    case lintra::TypeCode::I8: order = CompareBoxed<int64_t>(a, b); return true;
    case lintra::TypeCode::U8: order = CompareBoxed<uint64_t>(a, b); return true;
    case lintra::TypeCode::R4: order = CompareBoxed<float>(a, b); return true;
    case lintra::TypeCode::R8: order = CompareBoxed<double>(a, b); return true;
    default: return false;
    }
}
} // namespace

int32_t CompareObjects(Object* a, Object* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    if (lintra::IsInst<String>(a) && lintra::IsInst<String>(b))
        return StringMembers::Compare(static_cast<String*>(a), static_cast<String*>(b));
    int32_t order = 0;
    if (CompareBoxedPrimitives(a, b, order))
        return order;
    if (!lintra::IsInst<IComparable>(a))
        lintra::RaiseNew<ArgumentException>("At least one object must implement IComparable.");
    return LINTRA_INTERFACE_CALL(IComparable, CompareTo, a, b);
}
} // namespace System

namespace System::Collections::Generic
{
void RaiseComparerFailed(const lintra::ManagedException& cause)
{
    Exception* failed = ExceptionMembers::Create(&lintra::ClassStorage<InvalidOperationException>(),
                                                 StringMembers::FromUTF8("Failed to compare two elements in the array."),
                                                 static_cast<Exception*>(cause.Get()));
    lintra::Raise(failed);
}
} // namespace System::Collections::Generic
