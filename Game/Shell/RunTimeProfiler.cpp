#include "Game/Shell/RunTimeProfiler.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(RunTimeProfiler, "Assembly-CSharp.dll", "", "RunTimeProfiler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(Quality, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

lintra::String* RunTimeProfiler::Quality = nullptr;
} // namespace Game
