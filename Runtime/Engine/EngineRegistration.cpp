#include "Runtime/Engine/EngineRegistration.h"

// Every library's class declarations, so that a bare class takes the layout of its nearest
// defined ancestor whichever library that ancestor lives in.
#include "Modules/Animation/AnimationClasses.h"
#include "Modules/Animator/AnimatorModule.h"
#include "Modules/Audio/AudioClasses.h"
#include "Modules/Audio/AudioModule.h"
#include "Modules/Navigation/Scene/NavigationClasses.h"
#include "Modules/Network/NetworkModule.h"
#include "Modules/Particles/ParticleClasses.h"
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics2D/Physics2DClasses.h"
#include "Modules/Terrain/TerrainClasses.h"
#include "Platform/iOS/PlatformClasses.h"
#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/IMGUI/IMGUIClasses.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/ModuleRegistration.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Player/BuiltinScriptContent.h"
#include "Runtime/Player/BuiltinShaderContent.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Renderers/RendererClasses.h"
#include "Runtime/Shaders/Assets/ShaderClasses.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Textures/TextureClasses.h"
#include "Runtime/UI/UIClasses.h"
#include "UI/UIRegistration.h"

#include <utility>

namespace
{
template <size_t Index>
void AddBareClassCallbacks()
{
    constexpr int32_t classID = kClassTable[Index].classID;
    // The navigation, physics, terrain and UI modules register their own classes, the bare ones
    // among them, in their own order.
    constexpr bool registeredByModule = kClassTable[Index].module == ClassModule::Navigation ||
        kClassTable[Index].module == ClassModule::Physics ||
        kClassTable[Index].module == ClassModule::Physics2D || kClassTable[Index].module == ClassModule::Terrain ||
        kClassTable[Index].module == ClassModule::UI;
    if constexpr (classID != Object::kClassID && kIsBareClassID<classID> && !registeredByModule)
        ClassRegistration<BareClass<classID>>::RegisterClassCallbacks();
}

template <size_t... Index>
void AddBareClassCallbacksOfTable(std::index_sequence<Index...>)
{
    (AddBareClassCallbacks<Index>(), ...);
}
} // namespace

void RegisterAllClasses()
{
    RegisterObjectModelClasses();
    RegisterScriptRuntimeClasses();
    RegisterShaderClasses();
    RegisterPlayerClasses();
    InstallBuiltinShaderContent();
    InstallBuiltinScriptContent();
    RegisterPlatformClasses();
    RegisterCameraClasses();
    RegisterTextureClasses();
    RegisterFontClasses();
    RegisterIMGUIClasses();
    RegisterRendererClasses();
    InstallNavigationModule();
    InstallAnimatorModule();
    RegisterParticleClasses();
    InstallPhysicsModule();
    InstallTerrainModule();
    RegisterPhysics2DModule();
    InstallAudioModule();
    InstallUIModule();
    InstallNetworkModule();
    // The managed UI the canvases' scripts are written in, with the seams it fills.
    KestoEngine::UI::RegisterUISystem();
    RegisterModuleClasses();
    AddBareClassCallbacksOfTable(std::make_index_sequence<kClassTableSize>());
}
