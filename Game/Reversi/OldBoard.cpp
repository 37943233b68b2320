#include "Game/Reversi/OldBoard.h"

// clang-format off
LINTRA_CLASS(OldBoard, "Assembly-CSharp.dll", "", "OldBoard", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void LinkOldBoard()
{
}
