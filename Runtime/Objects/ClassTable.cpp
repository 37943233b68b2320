#include "Runtime/Objects/ClassTable.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"
#include "Runtime/Mono/MonoManager.h"

#include <array>
#include <type_traits>
#include <utility>

namespace
{
template <int32_t ID>
void AddClassCallbacksOf()
{
    // Object has no entry of its own: its subclasses register it. A real class registers
    // through its own entry, which names its class callbacks.
    using Type = typename ClassType<ID>::type;
    if constexpr (ID == Object::kClassID)
        return;
    else if constexpr (std::is_same_v<Type, BareClass<ID>>)
        ClassRegistration<Type>::RegisterClassCallbacks();
    else if constexpr (!requires { &Type::Base::RegisterClassCallbacks; })
        Type::RegisterClassCallbacks();
    else if (&Type::RegisterClassCallbacks != &Type::Base::RegisterClassCallbacks)
        Type::RegisterClassCallbacks();
    else
        // Inherited from the base: it would register the base's callbacks under the base's ID.
        ClassRegistration<Type>::RegisterClassCallbacks();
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
