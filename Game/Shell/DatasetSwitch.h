#pragma once

#include "Game/Shell/AwsDatasetVersion.h"

namespace Game
{
// What the developer dataset buttons do: the classification client and the game state take the
// version; the game state saves it with its next save. Without both nothing changes.
void SwitchDataset(AwsDatasetVersion version);
} // namespace Game
