#include "Game/Shell/AWSSimple.h"

#include "Game/Shell/DatasetSwitch.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AWSSimple, "Assembly-CSharp.dll", "", "AWSSimple", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void AWSSimple::Start()
{
}

void AWSSimple::Update()
{
}

void AWSSimple::OnClick(dfControl*, dfMouseEventArgs*)
{
    SwitchDataset(AwsDatasetVersion::Simple);
}
} // namespace Game
