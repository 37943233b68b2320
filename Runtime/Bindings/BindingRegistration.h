#pragma once

#include "Runtime/Bindings/ComponentBindings.h"
#include "Runtime/Bindings/GameObjectBindings.h"
#include "Runtime/Bindings/LayerBindings.h"
#include "Runtime/Bindings/LoggingBindings.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Bindings/ObjectBindings.h"
#include "Runtime/Bindings/ObjectWrapperBindings.h"
#include "Runtime/Bindings/TransformBindings.h"
#include "Runtime/Bindings/BehaviourBindings.h"
#include "Runtime/Bindings/MonoBehaviourBindings.h"
#include "Runtime/Bindings/ScriptableObjectBindings.h"
#include "Runtime/Bindings/TextAssetBindings.h"
#include "Runtime/Bindings/TextureBindings.h"
#include "Runtime/Bindings/MeshBindings.h"
#include "Runtime/Bindings/MaterialBindings.h"
#include "Runtime/Bindings/GuiFontBindings.h"
#include "Runtime/Bindings/SpriteBindings.h"
#include "Runtime/Bindings/CameraBindings.h"
#include "Runtime/Bindings/CanvasRendererBindings.h"
#include "Runtime/Bindings/RendererBindings.h"
#include "Runtime/Bindings/RectTransformBindings.h"
#include "Runtime/Bindings/CanvasBindings.h"
#include "Modules/Particles/ParticleSystemBindings.h"
#include "Runtime/Bindings/AnimationCurveBindings.h"
#include "Runtime/Bindings/ApplicationBindings.h"
#include "Runtime/Bindings/TimeBindings.h"
#include "Runtime/Bindings/InputBindings.h"
#include "Runtime/Bindings/ScreenBindings.h"
#include "Runtime/Bindings/PlayerPrefsBindings.h"
#include "Runtime/Bindings/WWWBindings.h"
#include "Runtime/Bindings/EventBindings.h"
#include "Runtime/Bindings/IMGUIBindings.h"
#include "Runtime/Bindings/FontBindings.h"
#include "Runtime/Bindings/TextMeshBindings.h"
#include "Runtime/Bindings/GUIElementBindings.h"
#include "Runtime/Bindings/TextGeneratorBindings.h"
#include "Runtime/Bindings/NotificationBindings.h"
#include "Runtime/Bindings/GameCenterBindings.h"
#include "Runtime/Bindings/GradientBindings.h"
#include "Runtime/Bindings/PlatformServiceBindings.h"
#include "Runtime/Bindings/ResourceBindings.h"
#include "Runtime/Bindings/AssetBundleBindings.h"
#include "Runtime/Bindings/YieldInstructionBindings.h"
#include "Runtime/Bindings/LoadingThreadAttachment.h"
#include "Runtime/Mono/InternalCallRegistration.h"

#include <array>

// The families of bindings the engine registers, one function each. A new family adds its
// function here; RegisterAllInternalCalls runs them in this order.
inline constexpr std::array kBindingFamilies{
    &RegisterLayerBindings,
    &RegisterLoggingBindings,
    &RegisterMathBindings,
    &RegisterAnimationCurveBindings,
    &RegisterGradientBindings,
    &RegisterObjectWrapperBindings,
    &RegisterObjectBindings,
    &RegisterGameObjectBindings,
    &RegisterComponentBindings,
    &RegisterTransformBindings,
    &RegisterBehaviourBindings,
    &RegisterMonoBehaviourBindings,
    &RegisterScriptableObjectBindings,
    &RegisterApplicationBindings,
    &RegisterTimeBindings,
    &RegisterInputBindings,
    &RegisterScreenBindings,
    &RegisterPlayerPrefsBindings,
    &RegisterWWWBindings,
    &RegisterEventBindings,
    &RegisterIMGUIBindings,
    &RegisterGUIElementBindings,
    &RegisterFontBindings,
    &RegisterTextGeneratorBindings,
    &RegisterTextMeshBindings,
    &RegisterNotificationBindings,
    &RegisterGameCenterBindings,
    &RegisterPlatformServiceBindings,
    &RegisterResourceBindings,
    &RegisterAssetBundleBindings,
    &RegisterTextAssetBindings,
    &RegisterTextureBindings,
    &RegisterMeshBindings,
    &RegisterMaterialBindings,
    &RegisterGuiFontBindings,
    &RegisterSpriteBindings,
    &RegisterCameraBindings,
    &RegisterRendererBindings,
    &RegisterRectTransformBindings,
    &RegisterCanvasBindings,
    &RegisterCanvasRendererBindings,
    &RegisterParticleSystemBindings,
    &RegisterYieldInstructionBindings,
    &RegisterLoadingThreadAttachment,
};
