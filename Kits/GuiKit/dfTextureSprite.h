#pragma once

#include "Kits/GuiKit/dfControl.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

// A whole texture (one made while running, a downloaded picture) drawn over the control's
// rectangle, with a material of its own on the GUI's texture shader.
struct dfTextureSprite : dfControl
{
    LINTRA_OBJECT(dfTextureSprite, dfControl)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Texture*, texture)
    // Made when first drawn (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KestoEngine::Material*, renderMaterial)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Texture*, get_Texture)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Texture, KestoEngine::Texture* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Material*, get_RenderMaterial)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDestroy)

    void OnRebuildRenderData() override;
};

// The GUI's shader for atlases and textures: texture times vertex colour, blended, no depth.
KestoEngine::Material* NewGuiTextureMaterial(KestoEngine::Texture* texture);

void LinkTextureSpriteClasses();
