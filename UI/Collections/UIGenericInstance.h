#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "UI/UIAssembly.h"

// Records the class of one generic instance of the UI's own generic classes (IndexedSet<Graphic>,
// ObjectPool<List<UIVertex>>, TweenRunner<ColorTween>) the first time C++ code uses it.
namespace KestoEngine::UI
{
template <class C, class Base = lintra::Object>
const lintra::ClassDefinition& DefineUIGenericInstance(const char* ns, const char* name, uint32_t flags,
                                                       void (*describe)(lintra::ClassBuilder&))
{
    lintra::ClassDefinition made = lintra::MakeClassDefinition<C, Base>(kUIAssembly, ns, name, flags, describe);
    made.isGenericInstance = true;
    made.type = lintra::PlainType<C>(lintra::TypeCode::GenericInst);
    return lintra::AddClassDefinition(made);
}
} // namespace KestoEngine::UI
