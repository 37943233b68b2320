#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/ObjectTransfer.h"

GameManager::~GameManager()
{
    ManagerContext& table = GetManagerTable();
    for (Object*& manager : table.managers)
    {
        if (manager == this)
            manager = nullptr;
    }
}

void GameManager::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void GameManager::RegisterClassCallbacks()
{
    ClassRegistration<GameManager>::RegisterClassCallbacks();
}

std::string LevelGameManager::GetName() const
{
    return GetClassName();
}

void LevelGameManager::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void LevelGameManager::RegisterClassCallbacks()
{
    ClassRegistration<LevelGameManager>::RegisterClassCallbacks();
}

std::string GlobalGameManager::GetName() const
{
    return GetClassName();
}

void GlobalGameManager::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void GlobalGameManager::RegisterClassCallbacks()
{
    ClassRegistration<GlobalGameManager>::RegisterClassCallbacks();
}
