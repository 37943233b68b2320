#include "Runtime/Gfx/GLES/TextureCombinersGLES.h"

#include "Runtime/Gfx/GraphicsCaps.h"

namespace
{
// Position, colour and normal always take an attribute each.
constexpr int kFixedAttributes = 3;
} // namespace

TextureCombinersHandle* CreateTextureCombinersGLES(int stageCount, const ShaderLabTextureEnvironment* stages)
{
    if (stageCount < 0 || (stageCount > 0 && stages == nullptr))
        return nullptr;
    if (stageCount + kFixedAttributes >= GetGraphicsCaps().gles.maxAttributes)
        return nullptr;
    auto* combiners = new TextureCombinersGLES{stageCount, stages};
    return reinterpret_cast<TextureCombinersHandle*>(combiners);
}

void DeleteTextureCombinersGLES(TextureCombinersHandle*& combiners)
{
    delete reinterpret_cast<TextureCombinersGLES*>(combiners);
    combiners = nullptr;
}

const TextureCombinersGLES* GetTextureCombinersGLES(const TextureCombinersHandle* combiners)
{
    return reinterpret_cast<const TextureCombinersGLES*>(combiners);
}
