#include "ScriptingAPI/Graphics/Mesh.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Mesh, "KestoEngine.dll", "KestoEngine", "Mesh", Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

void LinkMeshClasses()
{
}
} // namespace KestoEngine
