#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// Records the class of one generic instance of the class library (Stack<int>, Dictionary<string,
// object>, Comparison<float>, ...) the first time C++ code uses it. `describe` adds the members
// and sets the generic arguments.
namespace System::Collections::Generic
{
template <class C, class Base>
const lintra::ClassDefinition& DefineGenericInstance(const char* ns, const char* name, uint32_t flags,
                                                     void (*describe)(lintra::ClassBuilder&))
{
    lintra::ClassDefinition made = lintra::MakeClassDefinition<C, Base>(lintra::kCorlibName, ns, name, flags, describe);
    made.isGenericInstance = true;
    made.type = lintra::PlainType<C>(lintra::TypeCode::GenericInst);
    return lintra::AddClassDefinition(made);
}

// A collection class: public, serializable, derived from System.Object.
template <class C>
const lintra::ClassDefinition& DefineGenericInstance(const char* ns, const char* name, void (*describe)(lintra::ClassBuilder&))
{
    return DefineGenericInstance<C, lintra::Object>(ns, name, lintra::kClassPublic | lintra::kClassSerializable, describe);
}
} // namespace System::Collections::Generic
