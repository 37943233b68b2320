#pragma once

#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UI/Core/MaskableGraphic.h"

// The graphic that draws a sprite: a plain quad, a nine-slice mesh that keeps the sprite's
// borders unscaled, the sprite's centre tiled, or a partial (linear or radial) fill. It reports
// the sprite's size to the layout and lets ray casts pass through transparent pixels.
namespace KestoEngine
{
struct Sprite;
}

namespace KestoEngine::UI
{
struct Image : MaskableGraphic
{
    LINTRA_OBJECT(Image, MaskableGraphic)

    enum class Type : int32_t
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
    };
    enum class FillMethod : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };
    // What m_FillOrigin means for each fill method.
    enum class OriginHorizontal : int32_t { Left = 0, Right = 1 };
    enum class OriginVertical : int32_t { Bottom = 0, Top = 1 };
    enum class Origin90 : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 : int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    // A tiled centre gets at most this many tiles along each axis, however large the rectangle.
    static constexpr int32_t kMaxTilesPerAxis = 100;

    // All the mesh generation reads: the image's settings, its rectangle and the queries of its
    // sprite (zero without one), so that the meshes are plain functions of it.
    struct MeshInput
    {
        Type type = Type::Simple;
        bool preserveAspect = false;
        bool fillCenter = true;
        FillMethod fillMethod = FillMethod::Radial360;
        float fillAmount = 1.0f;
        bool fillClockwise = true;
        int32_t fillOrigin = 0;
        Color32 color;
        Rect rect;
        Vector2 pivot;
        bool hasSprite = false;
        bool hasBorder = false;
        Vector4 outerUV;
        Vector4 innerUV;
        Vector4 padding;
        Vector4 border;
        Vector2 spriteSize;
        float pixelsPerUnit = 1.0f;
    };

    Sprite* m_Sprite;
    Sprite* m_OverrideSprite;
    Type m_Type;
    bool m_PreserveAspect;
    bool m_FillCenter;
    FillMethod m_FillMethod;
    float m_FillAmount;
    bool m_FillClockwise;
    int32_t m_FillOrigin;
    float m_EventAlphaThreshold;

    void ctor();

    Sprite* get_sprite();
    void set_sprite(Sprite* value);
    Sprite* get_overrideSprite();
    void set_overrideSprite(Sprite* value);
    Type get_type();
    void set_type(Type value);
    bool get_preserveAspect();
    void set_preserveAspect(bool value);
    bool get_fillCenter();
    void set_fillCenter(bool value);
    FillMethod get_fillMethod();
    // A new method starts from origin 0.
    void set_fillMethod(FillMethod value);
    float get_fillAmount();
    // Kept in 0..1.
    void set_fillAmount(float value);
    bool get_fillClockwise();
    void set_fillClockwise(bool value);
    int32_t get_fillOrigin();
    // Not checked here: the mesh reads it modulo 4, loading resets what is out of range.
    void set_fillOrigin(int32_t value);
    float get_eventAlphaThreshold();
    void set_eventAlphaThreshold(float value);
    bool get_hasBorder();
    // The sprite's pixels per unit over the canvas's reference pixels per unit.
    float get_pixelsPerUnit();

    Texture* get_mainTexture() override;
    void OnFillVBO(VertexList* vbo) override;
    void SetNativeSize() override;

    void OnBeforeSerialize();
    void OnAfterDeserialize();
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);

    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical();
    virtual float get_minWidth();
    virtual float get_preferredWidth();
    virtual float get_flexibleWidth();
    virtual float get_minHeight();
    virtual float get_preferredHeight();
    virtual float get_flexibleHeight();
    virtual int32_t get_layoutPriority();

    MeshInput GetMeshInput();
    // Left, bottom, right, top of the part of the rectangle the sprite's pixels cover.
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect);
    // A point relative to the rectangle's bottom-left corner in sprite pixels, through the borders.
    Vector2 MapCoordinate(Vector2 local, Rect rect);

    // The meshes: each appends to vbo what its type draws of the input.
    static void GenerateMesh(const MeshInput& input, VertexList* vbo);
    static void GenerateSimpleSprite(const MeshInput& input, VertexList* vbo, bool preserveAspect);
    static void GenerateSlicedSprite(const MeshInput& input, VertexList* vbo);
    static void GenerateTiledSprite(const MeshInput& input, VertexList* vbo);
    static void GenerateFilledSprite(const MeshInput& input, VertexList* vbo, bool preserveAspect);
    static Vector4 GetDrawingDimensions(const MeshInput& input, bool shouldPreserveAspect);
    static void AddQuad(VertexList* vbo, const UIVertex& v, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax);
    // Shrinks both borders of an axis proportionally when the rectangle is smaller than they are.
    static Vector4 GetAdjustedBorders(Vector4 border, Rect rect);
    // Cuts the quad (bottom-left, top-left, top-right, bottom-right) to the part a clock hand from
    // `corner` sweeps at `fill`; false when nothing is left to draw.
    static bool RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner);
    static void RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner);

    // Scratch shared by every image: mesh generation runs on the main thread only.
    static Vector2 s_VertScratch[4];
    static Vector2 s_UVScratch[4];
    static Vector2 s_Xy[4];
    static Vector2 s_Uv[4];
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkImageClasses();
} // namespace KestoEngine::UI
