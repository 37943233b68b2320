#pragma once
// What a compiled clip's curves animate: one generic binding per curve and the object
// references of its object-reference curves. Stored with the clip, read by the animator.

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>

struct AnimationClipBindingConstant
{
    DynamicArray<GenericBinding> genericBindings{kMemDynamicArray};
    DynamicArray<PPtr<Object>> pptrCurveMapping{kMemDynamicArray};

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
    void Clear()
    {
        genericBindings.Clear();
        pptrCurveMapping.Clear();
    }
};
