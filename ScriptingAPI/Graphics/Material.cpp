#include "ScriptingAPI/Graphics/Material.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Material, "KestoEngine.dll", "KestoEngine", "Material", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void LinkMaterialClasses()
{
}

void Material::ctor()
{
    Object::ctor();
}
} // namespace KestoEngine
