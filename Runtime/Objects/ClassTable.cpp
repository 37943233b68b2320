#include "Runtime/Objects/ClassTable.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"

#include <array>
#include <utility>

namespace
{
template <int32_t ID>
void AddClassCallbacksOf()
{
    // Object has no entry of its own: its subclasses register it.
    if constexpr (ID != Object::kClassID)
        ClassRegistration<typename ClassType<ID>::type>::RegisterClassCallbacks();
}

template <size_t... Index>
constexpr std::array<ClassCallback, sizeof...(Index)> MakeCallbackAdders(std::index_sequence<Index...>)
{
    return {&AddClassCallbacksOf<kClassTable[Index].classID>...};
}

constexpr std::array<ClassCallback, kClassTableSize> kCallbackAdders =
    MakeCallbackAdders(std::make_index_sequence<kClassTableSize>());
} // namespace

void RegisterClassesOfModule(ClassModule module)
{
    for (size_t i = 0; i < kClassTableSize; ++i)
    {
        if (kClassTable[i].module == module)
            kCallbackAdders[i]();
    }
}

void RegisterAllClasses()
{
    RegisterClassesOfModule(ClassModule::Core);
    RegisterModuleClasses();
}
