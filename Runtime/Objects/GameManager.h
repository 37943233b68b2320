#pragma once

#include "Runtime/Objects/Object.h"

#include <cstdint>
#include <string>

// The bases of the engine's singleton managers. Global managers exist once per player, level
// managers once per loaded scene; all are reached through the manager table.
class GameManager : public Object
{
public:
    using Base = Object;
    static constexpr int32_t kClassID = 9;
    static constexpr int32_t kBaseClassID = 0;
    static constexpr const char* kClassName = "GameManager";
    static constexpr bool kIsAbstract = true;

    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    // Clears every manager-table slot that points to this manager.
    ~GameManager() override;

    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    // Called for the networking managers when the player shuts down.
    virtual void ResetForQuit() {}
    // Called every frame for the networking managers.
    virtual void FrameUpdate() {}

    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    static void RegisterClassCallbacks();
};

class LevelGameManager : public GameManager
{
public:
    using Base = GameManager;
    static constexpr int32_t kClassID = 3;
    static constexpr int32_t kBaseClassID = 9;
    static constexpr const char* kClassName = "LevelGameManager";
    static constexpr bool kIsAbstract = true;

    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

    std::string GetName() const override;
    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    static void RegisterClassCallbacks();
};

class GlobalGameManager : public GameManager
{
public:
    using Base = GameManager;
    static constexpr int32_t kClassID = 6;
    static constexpr int32_t kBaseClassID = 9;
    static constexpr const char* kClassName = "GlobalGameManager";
    static constexpr bool kIsAbstract = true;

    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

    std::string GetName() const override;
    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;

    static void RegisterClassCallbacks();
};
