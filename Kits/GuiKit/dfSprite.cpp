#include "Kits/GuiKit/dfSprite.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"

#include <algorithm>

// clang-format off
LINTRA_CLASS(dfSprite, "Assembly-CSharp.dll", "", "dfSprite", dfControl, lintra::kClassPublic)
LINTRA_END()
// clang-format on

lintra::String* dfSprite::get_SpriteName()
{
    return spriteName;
}

void dfSprite::set_SpriteName(lintra::String* value)
{
    spriteName = value;
    Invalidate();
    dfAtlas* source = KestoEngine::Object::op_Implicit(atlas) ? atlas : nullptr;
    if (source == nullptr)
    {
        dfGUIManager* manager = GetManager();
        source = manager != nullptr && KestoEngine::Object::op_Implicit(manager->defaultAtlas) ? manager->defaultAtlas : nullptr;
    }
    if (source == nullptr)
        return;
    if (dfAtlasItem* item = source->get_Item(value))
        set_Size(item->sizeInPixels);
}

void dfSprite::OnRebuildRenderData()
{
    BuildControlSprite(this, renderData, spriteName, ApplyOpacity(color));
}

void BuildSpriteQuads(dfRenderData* data, dfAtlasItem* sprite, KestoEngine::Vector2 size, KestoEngine::Color32 color)
{
    const KestoEngine::Rect region = sprite->region;
    const float uLeft = region.m_XMin, uRight = region.m_XMin + region.m_Width;
    const float vTop = region.m_YMin + region.m_Height, vBottom = region.m_YMin;
    if (!sprite->get_IsSliced())
    {
        data->AddQuad(0.0f, 0.0f, size.x, size.y, uLeft, vTop, uRight, vBottom, color);
        return;
    }
    const KestoEngine::Vector2 pixels = sprite->sizeInPixels;
    float left = static_cast<float>(std::max(sprite->border.left, 0));
    float right = static_cast<float>(std::max(sprite->border.right, 0));
    float top = static_cast<float>(std::max(sprite->border.top, 0));
    float bottom = static_cast<float>(std::max(sprite->border.bottom, 0));
    // Texture coordinates of the borders come from the sprite's own pixels.
    const float uPerPixel = pixels.x > 0.0f ? region.m_Width / pixels.x : 0.0f;
    const float vPerPixel = pixels.y > 0.0f ? region.m_Height / pixels.y : 0.0f;
    const float us[4] = {uLeft, uLeft + left * uPerPixel, uRight - right * uPerPixel, uRight};
    const float vs[4] = {vTop, vTop - top * vPerPixel, vBottom + bottom * vPerPixel, vBottom};
    if (left + right > size.x && left + right > 0.0f)
    {
        const float scale = size.x / (left + right);
        left *= scale;
        right *= scale;
    }
    if (top + bottom > size.y && top + bottom > 0.0f)
    {
        const float scale = size.y / (top + bottom);
        top *= scale;
        bottom *= scale;
    }
    const float xs[4] = {0.0f, left, size.x - right, size.x};
    const float ys[4] = {0.0f, top, size.y - bottom, size.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            data->AddQuad(xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1],
                          vs[row + 1], color);
}

void BuildControlSprite(dfControl* control, dfRenderData* data, lintra::String* spriteName, KestoEngine::Color32 color)
{
    if (System::StringMembers::IsNullOrEmpty(spriteName))
        return;
    dfAtlas* source = control->ResolveAtlas();
    if (source == nullptr)
        return;
    KestoEngine::Material* material = source->get_Material();
    if (!KestoEngine::Object::op_Implicit(material))
    {
        control->ReportMissingResource("atlas material");
        return;
    }
    dfAtlasItem* sprite = source->FindSprite(spriteName, control);
    if (sprite == nullptr)
        return;
    data->Material = material;
    BuildSpriteQuads(data, sprite, control->size, color);
}

void LinkSpriteClasses()
{
}
