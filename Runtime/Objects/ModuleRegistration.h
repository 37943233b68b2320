#pragma once

// The optional engine modules add their classes (and their internal calls) through this
// table, so the core never names them.

using ModuleRegistrationFunction = void (*)();

struct ModuleRegistration
{
    ModuleRegistrationFunction registerClasses;
    ModuleRegistrationFunction registerInternalCalls;
};

constexpr int kMaxModuleRegistrations = 10;
// Navigation, animation, physics, terrain, 2D physics, audio and UI, in that order.
constexpr int kEngineModuleCount = 7;

// The engine modules' places in the fixed order.
enum class EngineModule : int
{
    Navigation = 0,
    Animation = 1,
    Physics = 2,
    Terrain = 3,
    Physics2D = 4,
    Audio = 5,
    UI = 6,
};

// The seam through which a built module fills its own place in the fixed order; a place no
// module fills keeps an entry without classes (they stay bare). Set before the table is
// filled, or it replaces the entry already there; set after the modules' internal calls were
// registered, it registers its own at once.
void SetEngineModuleRegistration(EngineModule module, const ModuleRegistration& registration);

// Appends a module; the table holds at most kMaxModuleRegistrations.
void AddModuleRegistration(const ModuleRegistration& registration);
// The seven engine modules, in their fixed order.
void RegisterAllModules();
// Each fills the table first when it is still empty.
void RegisterModuleClasses();
void RegisterModuleInternalCalls();
int GetModuleRegistrationCount();

// The core list of internal calls and the step that runs it before the modules' live with the
// bindings (Runtime/Bindings/InternalCallRegistry.h).
