#pragma once

#include "Kits/GuiKit/dfPadding.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

// One sprite of an atlas: its name, where it lies in the texture (normalised, y up from the
// bottom), its size in pixels and the borders a 9-slice keeps unscaled.
struct dfAtlasItem : lintra::Object
{
    LINTRA_OBJECT(dfAtlasItem, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, name)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Rect, region)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, sizeInPixels)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPadding, border)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, dfAtlasItem*, New, lintra::String* name, KestoEngine::Rect region,
                          KestoEngine::Vector2 sizeInPixels)
    // Whether any border is set: the sprite then draws as nine quads.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_IsSliced)
};

// A texture of many sprites, drawn with one material. The material's main texture is read when
// the GUI draws, so swapping it while running shows from the next frame on.
struct dfAtlas : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfAtlas, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Material*, material)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<dfAtlasItem*>*, items)
    // Names asked for and not found, each warned about once (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<lintra::String*>*, warnedNames)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Material*, get_Material)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Material, KestoEngine::Material* value)
    // The material's main texture now.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Texture*, get_Texture)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_Count)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddItem, dfAtlasItem* item)
    // The sprite of that name, or null.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfAtlasItem*, get_Item, lintra::String* name)
    // As get_Item, with one warning per name the atlas lacks.
    dfAtlasItem* FindSprite(lintra::String* name, KestoEngine::Object* context);
};

void LinkAtlasClasses();
