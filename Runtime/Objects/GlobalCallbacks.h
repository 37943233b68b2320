#pragma once

#include <array>

// Hooks through which engine modules run code at fixed points of the player (level activation,
// the unloading of a scene, graphics start-up) without the core knowing them. Main thread only.

using GlobalCallback = void (*)();

// Six slots, empty at program load.
class CallbackArray
{
public:
    static constexpr int kSlotCount = 6;

    // Takes the first empty slot; with all six taken the callback is dropped. A callback
    // registered twice holds two slots and runs twice.
    void Register(GlobalCallback callback);
    // Empties every slot that holds the callback.
    void Unregister(GlobalCallback callback);
    // Slots 0 to 5 in order. Each slot is read just before its turn, so a callback that
    // unregisters a later one prevents that call.
    void Invoke();

    GlobalCallback SlotAt(int index) const { return m_Slots[index]; }
    bool HasCallbacks() const;

private:
    std::array<GlobalCallback, kSlotCount> m_Slots = {};
};

struct GlobalCallbacks
{
    static constexpr int kArrayCount = 8;
    // After "OnLevelWasLoaded" has reached every active game object of a newly activated level.
    static constexpr int kDidActivateLevel = 0;
    // Registered by the animation binding cache; nothing runs it.
    static constexpr int kAnimationBindings = 1;
    // After the previous scene's objects are destroyed, before unused assets are unloaded.
    static constexpr int kDidDestroyPreviousScene = 2;
    // The last step of graphics initialisation.
    static constexpr int kDidInitializeGraphics = 5;

    std::array<CallbackArray, kArrayCount> arrays;

    CallbackArray& operator[](int index) { return arrays[index]; }
};

GlobalCallbacks& GetGlobalCallbacks();
