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
