#include "Game/Shell/AWSDev.h"

#include "Game/Shell/DatasetSwitch.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AWSDev, "Assembly-CSharp.dll", "", "AWSDev", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AWSDev::Start()
{
}

void AWSDev::Update()
{
}

void AWSDev::OnClick(dfControl*, dfMouseEventArgs*)
{
    SwitchDataset(AwsDatasetVersion::Dev);
}
} // namespace Game
