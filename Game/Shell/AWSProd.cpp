#include "Game/Shell/AWSProd.h"

#include "Game/Shell/DatasetSwitch.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AWSProd, "Assembly-CSharp.dll", "", "AWSProd", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AWSProd::Start()
{
}

void AWSProd::Update()
{
}

void AWSProd::OnClick(dfControl*, dfMouseEventArgs*)
{
    SwitchDataset(AwsDatasetVersion::Production);
}
} // namespace Game
