#pragma once

#include "Runtime/Bindings/ComponentBindings.h"
#include "Runtime/Bindings/GameObjectBindings.h"
#include "Runtime/Bindings/LayerBindings.h"
#include "Runtime/Bindings/LoggingBindings.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Bindings/ObjectBindings.h"
#include "Runtime/Bindings/ObjectWrapperBindings.h"
#include "Runtime/Bindings/TransformBindings.h"
#include "Runtime/Mono/InternalCallRegistration.h"

#include <array>

// The families of bindings the engine registers, one function each. A new family adds its
// function here; RegisterAllInternalCalls runs them in this order.
inline constexpr std::array kBindingFamilies{
    &RegisterLayerBindings,
    &RegisterLoggingBindings,
    &RegisterMathBindings,
    &RegisterObjectWrapperBindings,
    &RegisterObjectBindings,
    &RegisterGameObjectBindings,
    &RegisterComponentBindings,
    &RegisterTransformBindings,
};
