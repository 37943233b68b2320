#include "UI/Core/Image.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Core/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Core/KestoException.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
using ImageType = Image::Type;
using ImageFillMethod = Image::FillMethod;

Vector2 Image::s_VertScratch[4];
Vector2 Image::s_UVScratch[4];
Vector2 Image::s_Xy[4];
Vector2 Image::s_Uv[4];

static const lintra::ClassDefinition& s_ImageType = lintra::DefineValueType<ImageType>(
    kUIAssembly, "KestoEngine.UI", "Image/Type", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ImageTypeNames = System::EnumMembers::DefineNames<ImageType>(
    {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}});
static const lintra::ClassDefinition& s_ImageFillMethod = lintra::DefineValueType<ImageFillMethod>(
    kUIAssembly, "KestoEngine.UI", "Image/FillMethod", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ImageFillMethodNames = System::EnumMembers::DefineNames<ImageFillMethod>(
    {{"Horizontal", ImageFillMethod::Horizontal},
     {"Vertical", ImageFillMethod::Vertical},
     {"Radial90", ImageFillMethod::Radial90},
     {"Radial180", ImageFillMethod::Radial180},
     {"Radial360", ImageFillMethod::Radial360}});

// clang-format off
LINTRA_CLASS(Image, kUIAssembly, "KestoEngine.UI", "Image", MaskableGraphic, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ICanvasRaycastFilter)
    LINTRA_IMPLEMENTS(ISerializationCallbackReceiver)
    LINTRA_IMPLEMENTS(ILayoutElement)
    LINTRA_FIELD(m_Sprite, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_Frame")
    LINTRA_FIELD(m_OverrideSprite, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Type, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_PreserveAspect, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FillCenter, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FillMethod, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FillAmount, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FillClockwise, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FillOrigin, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_EventAlphaThreshold, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_sprite, lintra::kMethodPublic)
    LINTRA_METHOD(set_sprite, lintra::kMethodPublic)
    LINTRA_METHOD(get_overrideSprite, lintra::kMethodPublic)
    LINTRA_METHOD(set_overrideSprite, lintra::kMethodPublic)
    LINTRA_METHOD(get_type, lintra::kMethodPublic)
    LINTRA_METHOD(set_type, lintra::kMethodPublic)
    LINTRA_METHOD(get_preserveAspect, lintra::kMethodPublic)
    LINTRA_METHOD(set_preserveAspect, lintra::kMethodPublic)
    LINTRA_METHOD(get_fillCenter, lintra::kMethodPublic)
    LINTRA_METHOD(set_fillCenter, lintra::kMethodPublic)
    LINTRA_METHOD(get_fillMethod, lintra::kMethodPublic)
    LINTRA_METHOD(set_fillMethod, lintra::kMethodPublic)
    LINTRA_METHOD(get_fillAmount, lintra::kMethodPublic)
    LINTRA_METHOD(set_fillAmount, lintra::kMethodPublic)
    LINTRA_METHOD(get_fillClockwise, lintra::kMethodPublic)
    LINTRA_METHOD(set_fillClockwise, lintra::kMethodPublic)
    LINTRA_METHOD(get_fillOrigin, lintra::kMethodPublic)
    LINTRA_METHOD(set_fillOrigin, lintra::kMethodPublic)
    LINTRA_METHOD(get_eventAlphaThreshold, lintra::kMethodPublic)
    LINTRA_METHOD(set_eventAlphaThreshold, lintra::kMethodPublic)
    LINTRA_METHOD(get_hasBorder, lintra::kMethodPublic)
    LINTRA_METHOD(get_pixelsPerUnit, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_mainTexture, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnFillVBO, lintra::kMethodFamily)
    LINTRA_VIRTUAL(SetNativeSize, lintra::kMethodPublic)
    LINTRA_METHOD(OnBeforeSerialize, lintra::kMethodPublic)
    LINTRA_METHOD(OnAfterDeserialize, lintra::kMethodPublic)
    LINTRA_VIRTUAL(IsRaycastLocationValid, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_layoutPriority, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkImageClasses()
{
}

namespace
{
// The sprite and canvas scale everything is measured in when neither is there.
constexpr float kDefaultPixelsPerUnit = 100.0f;
// Without a sprite the tiled mesh tiles a sprite of this many pixels.
constexpr float kSpritelessTileSize = 100.0f;

bool Live(KestoEngine::Object* object)
{
    return KestoEngine::Object::op_Implicit(object);
}
} // namespace

void Image::ctor()
{
    m_FillCenter = true;
    m_FillMethod = FillMethod::Radial360;
    m_FillAmount = 1.0f;
    m_FillClockwise = true;
    m_EventAlphaThreshold = 1.0f;
    MaskableGraphic::ctor();
}

Sprite* Image::get_sprite()
{
    return m_Sprite;
}

void Image::set_sprite(Sprite* value)
{
    if (SetPropertyUtility::SetClass(m_Sprite, value))
        SetAllDirty();
}

Sprite* Image::get_overrideSprite()
{
    return Live(m_OverrideSprite) ? m_OverrideSprite : m_Sprite;
}

void Image::set_overrideSprite(Sprite* value)
{
    if (SetPropertyUtility::SetClass(m_OverrideSprite, value))
        SetAllDirty();
}

Image::Type Image::get_type()
{
    return m_Type;
}

void Image::set_type(Type value)
{
    if (SetPropertyUtility::SetStruct(m_Type, value))
        SetVerticesDirty();
}

bool Image::get_preserveAspect()
{
    return m_PreserveAspect;
}

void Image::set_preserveAspect(bool value)
{
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value))
        SetVerticesDirty();
}

bool Image::get_fillCenter()
{
    return m_FillCenter;
}

void Image::set_fillCenter(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillCenter, value))
        SetVerticesDirty();
}

Image::FillMethod Image::get_fillMethod()
{
    return m_FillMethod;
}

void Image::set_fillMethod(FillMethod value)
{
    if (SetPropertyUtility::SetStruct(m_FillMethod, value))
    {
        SetVerticesDirty();
        m_FillOrigin = 0;
    }
}

float Image::get_fillAmount()
{
    return m_FillAmount;
}

void Image::set_fillAmount(float value)
{
    if (SetPropertyUtility::SetStruct(m_FillAmount, Mathf::Clamp01(value)))
        SetVerticesDirty();
}

bool Image::get_fillClockwise()
{
    return m_FillClockwise;
}

void Image::set_fillClockwise(bool value)
{
    if (SetPropertyUtility::SetStruct(m_FillClockwise, value))
        SetVerticesDirty();
}

int32_t Image::get_fillOrigin()
{
    return m_FillOrigin;
}

void Image::set_fillOrigin(int32_t value)
{
    if (SetPropertyUtility::SetStruct(m_FillOrigin, value))
        SetVerticesDirty();
}

float Image::get_eventAlphaThreshold()
{
    return m_EventAlphaThreshold;
}

void Image::set_eventAlphaThreshold(float value)
{
    m_EventAlphaThreshold = value;
}

bool Image::get_hasBorder()
{
    Sprite* sprite = get_overrideSprite();
    return Live(sprite) && sprite->get_border().get_sqrMagnitude() > 0.0f;
}

float Image::get_pixelsPerUnit()
{
    const float spritePixelsPerUnit = Live(m_Sprite) ? m_Sprite->get_pixelsPerUnit() : kDefaultPixelsPerUnit;
    Canvas* canvas = get_canvas();
    const float referencePixelsPerUnit = canvas != nullptr ? canvas->get_referencePixelsPerUnit() : kDefaultPixelsPerUnit;
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

Texture* Image::get_mainTexture()
{
    Sprite* sprite = get_overrideSprite();
    if (sprite == nullptr)
        return s_WhiteTexture;
    return sprite->get_texture();
}

void Image::OnBeforeSerialize()
{
}

void Image::OnAfterDeserialize()
{
    const bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
    if (m_FillOrigin < 0 || (m_FillOrigin > 1 && linear) || m_FillOrigin > 3)
        m_FillOrigin = 0;
    m_FillAmount = Mathf::Clamp(m_FillAmount, 0.0f, 1.0f);
}

void Image::SetNativeSize()
{
    Sprite* sprite = get_overrideSprite();
    if (!Live(sprite))
        return;
    const Rect spriteRect = sprite->get_rect();
    const float w = spriteRect.get_width() / get_pixelsPerUnit();
    const float h = spriteRect.get_height() / get_pixelsPerUnit();
    RectTransform* rect = get_rectTransform();
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2(w, h));
    SetAllDirty();
}

Image::MeshInput Image::GetMeshInput()
{
    MeshInput input;
    input.type = m_Type;
    input.preserveAspect = m_PreserveAspect;
    input.fillCenter = m_FillCenter;
    input.fillMethod = m_FillMethod;
    input.fillAmount = m_FillAmount;
    input.fillClockwise = m_FillClockwise;
    input.fillOrigin = m_FillOrigin;
    input.color = Color32(get_color());
    input.rect = GetPixelAdjustedRect();
    input.pivot = get_rectTransform()->get_pivot();
    input.pixelsPerUnit = get_pixelsPerUnit();
    Sprite* sprite = get_overrideSprite();
    input.hasSprite = sprite != nullptr;
    if (input.hasSprite)
    {
        input.hasBorder = get_hasBorder();
        input.outerUV = Sprites::DataUtility::GetOuterUV(sprite);
        input.innerUV = Sprites::DataUtility::GetInnerUV(sprite);
        input.padding = Sprites::DataUtility::GetPadding(sprite);
        input.border = sprite->get_border();
        input.spriteSize = sprite->get_rect().get_size();
    }
    return input;
}

void Image::OnFillVBO(VertexList* vbo)
{
    if (get_overrideSprite() == nullptr)
    {
        Graphic::OnFillVBO(vbo);
        return;
    }
    GenerateMesh(GetMeshInput(), vbo);
}

Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect)
{
    return GetDrawingDimensions(GetMeshInput(), shouldPreserveAspect);
}

void Image::GenerateMesh(const MeshInput& input, VertexList* vbo)
{
    switch (input.type)
    {
    case Type::Simple:
        GenerateSimpleSprite(input, vbo, input.preserveAspect);
        break;
    case Type::Sliced:
        GenerateSlicedSprite(input, vbo);
        break;
    case Type::Tiled:
        GenerateTiledSprite(input, vbo);
        break;
    case Type::Filled:
        GenerateFilledSprite(input, vbo, input.preserveAspect);
        break;
    }
}

Vector4 Image::GetDrawingDimensions(const MeshInput& input, bool shouldPreserveAspect)
{
    const Vector4 padding = input.padding;
    const Vector2 size = input.spriteSize;
    Rect r = input.rect;
    const float spriteW = static_cast<float>(Mathf::RoundToInt(size.x));
    const float spriteH = static_cast<float>(Mathf::RoundToInt(size.y));
    const Vector4 v(padding.x / spriteW, padding.y / spriteH, (spriteW - padding.z) / spriteW, (spriteH - padding.w) / spriteH);
    if (shouldPreserveAspect && size.get_sqrMagnitude() > 0.0f)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.get_width() / r.get_height();
        if (spriteRatio <= rectRatio)
        {
            const float oldWidth = r.get_width();
            r.set_width(r.get_height() * spriteRatio);
            r.set_x(r.get_x() + (oldWidth - r.get_width()) * input.pivot.x);
        }
        else
        {
            const float oldHeight = r.get_height();
            r.set_height(r.get_width() * (1.0f / spriteRatio));
            r.set_y(r.get_y() + (oldHeight - r.get_height()) * input.pivot.y);
        }
    }
    return Vector4(r.get_x() + r.get_width() * v.x, r.get_y() + r.get_height() * v.y, r.get_x() + r.get_width() * v.z,
                   r.get_y() + r.get_height() * v.w);
}

void Image::AddQuad(VertexList* vbo, const UIVertex& v, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax)
{
    const Vector2 positions[4] = {posMin, {posMin.x, posMax.y}, posMax, {posMax.x, posMin.y}};
    const Vector2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    UIVertex vertex = v;
    for (int i = 0; i < 4; ++i)
    {
        vertex.position = Vector3(positions[i].x, positions[i].y, 0.0f);
        vertex.uv0 = uvs[i];
        vbo->Add(vertex);
    }
}

Vector4 Image::GetAdjustedBorders(Vector4 border, Rect rect)
{
    const float sizes[2] = {rect.get_width(), rect.get_height()};
    float* low[2] = {&border.x, &border.y};
    float* high[2] = {&border.z, &border.w};
    for (int axis = 0; axis < 2; ++axis)
    {
        const float sum = *low[axis] + *high[axis];
        if (sizes[axis] < sum && sum != 0.0f)
        {
            const float scale = sizes[axis] / sum;
            *low[axis] *= scale;
            *high[axis] *= scale;
        }
    }
    return border;
}

namespace
{
UIVertex TemplateVertex(Color32 color)
{
    UIVertex vertex = UIVertex::simpleVert;
    vertex.color = color;
    return vertex;
}
} // namespace

void Image::GenerateSimpleSprite(const MeshInput& input, VertexList* vbo, bool preserveAspect)
{
    const Vector4 v = GetDrawingDimensions(input, preserveAspect);
    const Vector4 uv = input.hasSprite ? input.outerUV : Vector4();
    AddQuad(vbo, TemplateVertex(input.color), Vector2(v.x, v.y), Vector2(v.z, v.w), Vector2(uv.x, uv.y), Vector2(uv.z, uv.w));
}

void Image::GenerateSlicedSprite(const MeshInput& input, VertexList* vbo)
{
    if (!input.hasBorder)
    {
        GenerateSimpleSprite(input, vbo, false);
        return;
    }
    const Rect r = input.rect;
    const Vector4 border = GetAdjustedBorders(input.border / input.pixelsPerUnit, r);
    const Vector4 padding = input.padding / input.pixelsPerUnit;
    s_VertScratch[0] = Vector2(padding.x, padding.y);
    s_VertScratch[3] = Vector2(r.get_width() - padding.z, r.get_height() - padding.w);
    s_VertScratch[1] = Vector2(border.x, border.y);
    s_VertScratch[2] = Vector2(r.get_width() - border.z, r.get_height() - border.w);
    for (Vector2& stop : s_VertScratch)
        stop = stop + r.get_position();
    s_UVScratch[0] = Vector2(input.outerUV.x, input.outerUV.y);
    s_UVScratch[1] = Vector2(input.innerUV.x, input.innerUV.y);
    s_UVScratch[2] = Vector2(input.innerUV.z, input.innerUV.w);
    s_UVScratch[3] = Vector2(input.outerUV.z, input.outerUV.w);
    const UIVertex vertex = TemplateVertex(input.color);
    for (int x = 0; x < 3; ++x)
    {
        for (int y = 0; y < 3; ++y)
        {
            if (!input.fillCenter && x == 1 && y == 1)
                continue;
            AddQuad(vbo, vertex, Vector2(s_VertScratch[x].x, s_VertScratch[y].y),
                    Vector2(s_VertScratch[x + 1].x, s_VertScratch[y + 1].y), Vector2(s_UVScratch[x].x, s_UVScratch[y].y),
                    Vector2(s_UVScratch[x + 1].x, s_UVScratch[y + 1].y));
        }
    }
}

namespace
{
// The tiles of one axis from `low` to `high`: each call gives the next tile's start, end and the
// fraction of the tile's UV range it shows (1 but for a last tile cut at `high`). The count
// guard keeps rounding at extreme coordinates (where adding the tile size no longer moves the
// start) from looping forever; it never cuts a run the tile cap allows.
struct TileRun
{
    float low, high, size;
    float start;
    int32_t emitted = 0;

    TileRun(float lowEdge, float highEdge, float tileSize) : low(lowEdge), high(highEdge), size(tileSize), start(lowEdge) {}

    bool Next(float& from, float& to, float& shown)
    {
        if (!(start < high) || emitted > Image::kMaxTilesPerAxis)
            return false;
        from = start;
        to = start + size;
        shown = 1.0f;
        if (to > high)
        {
            shown = (high - from) / (to - from);
            to = high;
        }
        start += size;
        ++emitted;
        return true;
    }
};
} // namespace

void Image::GenerateTiledSprite(const MeshInput& input, VertexList* vbo)
{
    Vector4 outer, inner, border;
    Vector2 size(kSpritelessTileSize, kSpritelessTileSize);
    if (input.hasSprite)
    {
        outer = input.outerUV;
        inner = input.innerUV;
        border = input.border;
        size = input.spriteSize;
    }
    const Rect r = input.rect;
    float tileWidth = (size.x - border.x - border.z) / input.pixelsPerUnit;
    float tileHeight = (size.y - border.y - border.w) / input.pixelsPerUnit;
    border = GetAdjustedBorders(border / input.pixelsPerUnit, r);

    const Vector2 uvMin(inner.x, inner.y);
    const Vector2 uvMax(inner.z, inner.w);
    const float xMin = border.x, xMax = r.get_width() - border.z;
    const float yMin = border.y, yMax = r.get_height() - border.w;
    const float maxTiles = static_cast<float>(kMaxTilesPerAxis);
    if (xMax - xMin > tileWidth * maxTiles || yMax - yMin > tileHeight * maxTiles)
    {
        tileWidth = (xMax - xMin) / maxTiles;
        tileHeight = (yMax - yMin) / maxTiles;
    }

    const UIVertex vertex = TemplateVertex(input.color);
    const Vector2 corner = r.get_position();
    const auto quad = [&](Vector2 posMin, Vector2 posMax, Vector2 from, Vector2 to) {
        AddQuad(vbo, vertex, posMin + corner, posMax + corner, from, to);
    };
    const auto clipped = [](float from, float to, float shown) { return from + (to - from) * shown; };

    float y1, y2, shownY, x1, x2, shownX;
    if (input.fillCenter)
    {
        for (TileRun rows(yMin, yMax, tileHeight); rows.Next(y1, y2, shownY);)
        {
            const float clipY = shownY == 1.0f ? uvMax.y : clipped(uvMin.y, uvMax.y, shownY);
            for (TileRun columns(xMin, xMax, tileWidth); columns.Next(x1, x2, shownX);)
            {
                const float clipX = shownX == 1.0f ? uvMax.x : clipped(uvMin.x, uvMax.x, shownX);
                quad(Vector2(x1, y1), Vector2(x2, y2), uvMin, Vector2(clipX, clipY));
            }
        }
    }
    if (!input.hasBorder)
        return;
    for (TileRun rows(yMin, yMax, tileHeight); rows.Next(y1, y2, shownY);)
    {
        const float clipY = shownY == 1.0f ? uvMax.y : clipped(uvMin.y, uvMax.y, shownY);
        quad(Vector2(0.0f, y1), Vector2(xMin, y2), Vector2(outer.x, uvMin.y), Vector2(uvMin.x, clipY));
        quad(Vector2(xMax, y1), Vector2(r.get_width(), y2), Vector2(uvMax.x, uvMin.y), Vector2(outer.z, clipY));
    }
    for (TileRun columns(xMin, xMax, tileWidth); columns.Next(x1, x2, shownX);)
    {
        const float clipX = shownX == 1.0f ? uvMax.x : clipped(uvMin.x, uvMax.x, shownX);
        quad(Vector2(x1, 0.0f), Vector2(x2, yMin), Vector2(uvMin.x, outer.y), Vector2(clipX, uvMin.y));
        quad(Vector2(x1, yMax), Vector2(x2, r.get_height()), Vector2(uvMin.x, uvMax.y), Vector2(clipX, outer.w));
    }
    quad(Vector2(0.0f, 0.0f), Vector2(xMin, yMin), Vector2(outer.x, outer.y), Vector2(uvMin.x, uvMin.y));
    quad(Vector2(xMax, 0.0f), Vector2(r.get_width(), yMin), Vector2(uvMax.x, outer.y), Vector2(outer.z, uvMin.y));
    quad(Vector2(0.0f, yMax), Vector2(xMin, r.get_height()), Vector2(outer.x, uvMax.y), Vector2(uvMin.x, outer.w));
    quad(Vector2(xMax, yMax), Vector2(r.get_width(), r.get_height()), Vector2(uvMax.x, uvMax.y), Vector2(outer.z, outer.w));
}

Vector2 Image::MapCoordinate(Vector2 local, Rect rect)
{
    const Rect spriteRect = m_Sprite->get_rect();
    if (m_Type == Type::Simple || m_Type == Type::Filled)
        return Vector2(local.x * spriteRect.get_width() / rect.get_width(), local.y * spriteRect.get_height() / rect.get_height());
    const Vector4 border = m_Sprite->get_border();
    const Vector4 adjusted = GetAdjustedBorders(border / get_pixelsPerUnit(), rect);
    const float borderLow[2] = {border.x, border.y}, borderHigh[2] = {border.z, border.w};
    const float adjustedLow[2] = {adjusted.x, adjusted.y}, adjustedHigh[2] = {adjusted.z, adjusted.w};
    const float sizes[2] = {rect.get_width(), rect.get_height()};
    const float spriteSizes[2] = {spriteRect.get_width(), spriteRect.get_height()};
    float* coordinates[2] = {&local.x, &local.y};
    for (int a = 0; a < 2; ++a)
    {
        float& value = *coordinates[a];
        if (value <= adjustedLow[a])
            continue;
        if (adjustedHigh[a] < sizes[a] - value)
        {
            if (m_Type == Type::Sliced)
            {
                const float t = Mathf::InverseLerp(adjustedLow[a], sizes[a] - adjustedHigh[a], value);
                value = Mathf::Lerp(borderLow[a], spriteSizes[a] - borderHigh[a], t);
            }
            else
            {
                value = Mathf::Repeat(value - adjustedLow[a], spriteSizes[a] - borderLow[a] - borderHigh[a]) + borderLow[a];
            }
        }
        else
        {
            value -= sizes[a] - spriteSizes[a];
        }
    }
    return local;
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera)
{
    if (m_EventAlphaThreshold >= 1.0f)
        return true;
    Sprite* sprite = get_overrideSprite();
    if (sprite == nullptr)
        return true;
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(get_rectTransform(), screenPoint, eventCamera, local);
    const Rect r = GetPixelAdjustedRect();
    const Vector2 pivot = get_rectTransform()->get_pivot();
    local.x += pivot.x * r.get_width();
    local.y += pivot.y * r.get_height();
    local = MapCoordinate(local, r);
    try
    {
        const Rect tr = sprite->get_textureRect();
        Texture2D* texture = sprite->get_texture();
        const float u = Mathf::Lerp(tr.get_x(), tr.get_xMax(), local.x / tr.get_width()) / static_cast<float>(texture->get_width());
        const float v = Mathf::Lerp(tr.get_y(), tr.get_yMax(), local.y / tr.get_height()) / static_cast<float>(texture->get_height());
        return texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    }
    catch (lintra::ManagedException& thrown)
    {
        auto* exception = lintra::As<KestoException>(thrown.Get());
        if (exception == nullptr)
            throw;
        lintra::String* parts[] = {
            lintra::NewStringUTF8("Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. "),
            exception->_message, lintra::NewStringUTF8(" Also make sure to disable sprite packing for this sprite.")};
        Debug::LogError(System::StringMembers::Concat(parts[0], parts[1], parts[2]), this);
        return true;
    }
}

void Image::CalculateLayoutInputHorizontal()
{
}

void Image::CalculateLayoutInputVertical()
{
}

float Image::get_minWidth()
{
    return 0.0f;
}

float Image::get_preferredWidth()
{
    Sprite* sprite = get_overrideSprite();
    if (!Live(sprite))
        return 0.0f;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite).x / get_pixelsPerUnit();
    return sprite->get_rect().get_width() / get_pixelsPerUnit();
}

float Image::get_flexibleWidth()
{
    return -1.0f;
}

float Image::get_minHeight()
{
    return 0.0f;
}

float Image::get_preferredHeight()
{
    Sprite* sprite = get_overrideSprite();
    if (!Live(sprite))
        return 0.0f;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite).y / get_pixelsPerUnit();
    return sprite->get_rect().get_height() / get_pixelsPerUnit();
}

float Image::get_flexibleHeight()
{
    return -1.0f;
}

int32_t Image::get_layoutPriority()
{
    return 0;
}
} // namespace KestoEngine::UI
