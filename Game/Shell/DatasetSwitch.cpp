#include "Game/Shell/DatasetSwitch.h"

#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameManager.h"

namespace Game
{
void SwitchDataset(AwsDatasetVersion version)
{
    if (CelManager::instance == nullptr || GameManager::instance == nullptr)
        return;
    CelManager::instance->set_awsDatasetVersion(version);
    GameManager::instance->awsDatasetVersion = version;
}
} // namespace Game
