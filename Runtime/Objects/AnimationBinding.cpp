#include "Runtime/Objects/AnimationBinding.h"

namespace
{
struct CustomBindingSlot
{
    IAnimationBinding* binding = nullptr;
    int32_t classID = 0;
};

CustomBindingSlot g_CustomBindings[kCustomBindingTypeCount];
} // namespace

void RegisterCustomAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    if (customType < 0 || customType >= kCustomBindingTypeCount)
        return;
    g_CustomBindings[customType] = {binding, binding != nullptr ? classID : 0};
}

IAnimationBinding* GetCustomAnimationBinding(int32_t customType)
{
    if (customType < 0 || customType >= kCustomBindingTypeCount)
        return nullptr;
    return g_CustomBindings[customType].binding;
}

int32_t GetCustomAnimationBindingClassID(int32_t customType)
{
    if (customType < 0 || customType >= kCustomBindingTypeCount)
        return 0;
    return g_CustomBindings[customType].classID;
}
