#include "Kits/GuiKit/dfTextureSprite.h"

#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Shader.h"

// clang-format off
LINTRA_CLASS(dfTextureSprite, "Assembly-CSharp.dll", "", "dfTextureSprite", dfControl, lintra::kClassPublic)
LINTRA_END()
// clang-format on

KestoEngine::Material* NewGuiTextureMaterial(KestoEngine::Texture* texture)
{
    KestoEngine::Shader* shader = KestoEngine::Shader::Find(lintra::NewStringUTF8("Hidden/Internal-GUITextureBlit"));
    // Built-in shaders load when first asked for by their file.
    if (!KestoEngine::Object::op_Implicit(shader))
        shader = lintra::As<KestoEngine::Shader>(KestoEngine::Resources::GetBuiltinResource(
            KestoEngine::TypeObjectOf<KestoEngine::Shader>(), lintra::NewStringUTF8("Internal-GUITextureBlit.shader")));
    if (!KestoEngine::Object::op_Implicit(shader))
        return nullptr;
    auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    material->ctor(shader);
    material->set_mainTexture(texture);
    return material;
}

KestoEngine::Texture* dfTextureSprite::get_Texture()
{
    return texture;
}

void dfTextureSprite::set_Texture(KestoEngine::Texture* value)
{
    texture = value;
    Invalidate();
}

KestoEngine::Material* dfTextureSprite::get_RenderMaterial()
{
    return renderMaterial;
}

// The material is the sprite's own; the texture is not.
void dfTextureSprite::OnDestroy()
{
    if (KestoEngine::Object::op_Implicit(renderMaterial))
        KestoEngine::Object::Destroy(renderMaterial);
    renderMaterial = nullptr;
}

void dfTextureSprite::OnRebuildRenderData()
{
    if (!KestoEngine::Object::op_Implicit(texture))
        return;
    if (!KestoEngine::Object::op_Implicit(renderMaterial))
        renderMaterial = NewGuiTextureMaterial(texture);
    if (!KestoEngine::Object::op_Implicit(renderMaterial))
    {
        ReportMissingResource("texture shader");
        return;
    }
    if (renderMaterial->get_mainTexture() != texture)
        renderMaterial->set_mainTexture(texture);
    renderData->Material = renderMaterial;
    renderData->AddQuad(0.0f, 0.0f, size.x, size.y, 0.0f, 1.0f, 1.0f, 0.0f, ApplyOpacity(color));
}

void LinkTextureSpriteClasses()
{
}
