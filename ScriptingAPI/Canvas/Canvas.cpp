#include "ScriptingAPI/Canvas/Canvas.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Canvas, "KestoEngine.dll", "KestoEngine", "Canvas", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void LinkCanvasClasses()
{
}

void Canvas::ctor()
{
}
} // namespace KestoEngine
