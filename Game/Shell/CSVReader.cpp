#include "Game/Shell/CSVReader.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(CSVReader, "Assembly-CSharp.dll", "", "CSVReader", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

CSVReader* CSVReader::instance = nullptr;

} // namespace Game
