// The filled image: the quad cut along one axis, or swept like a clock hand around a corner,
// an edge's middle or the centre.
#include "ScriptingAPI/Math/Mathf.h"
#include "UI/Core/Image.h"

namespace KestoEngine::UI
{
namespace
{
// Below this a fill (or one quadrant's share of it) draws nothing.
constexpr float kLeastFill = 0.001f;
constexpr float kQuarterTurn = 1.5707964f;

// An origin set at run time may lie outside 0..3; it names the corner it does modulo 4.
int32_t CornerOf(int32_t origin)
{
    return ((origin % 4) + 4) % 4;
}

void EmitQuad(Image::VertexList* vbo, const UIVertex& templateVertex)
{
    UIVertex vertex = templateVertex;
    for (int i = 0; i < 4; ++i)
    {
        vertex.position = Vector3(Image::s_Xy[i].x, Image::s_Xy[i].y, 0.0f);
        vertex.uv0 = Image::s_Uv[i];
        vbo->Add(vertex);
    }
}

// The quad of fractions (fx0..fx1, fy0..fy1) of the drawing rectangle and of the UV range, in
// s_Xy and s_Uv.
void SetQuad(const Vector4& v, const Vector4& uv, float fx0, float fx1, float fy0, float fy1)
{
    const float x0 = Mathf::Lerp(v.x, v.z, fx0), x1 = Mathf::Lerp(v.x, v.z, fx1);
    const float y0 = Mathf::Lerp(v.y, v.w, fy0), y1 = Mathf::Lerp(v.y, v.w, fy1);
    const float u0 = Mathf::Lerp(uv.x, uv.z, fx0), u1 = Mathf::Lerp(uv.x, uv.z, fx1);
    const float w0 = Mathf::Lerp(uv.y, uv.w, fy0), w1 = Mathf::Lerp(uv.y, uv.w, fy1);
    Image::s_Xy[0] = Vector2(x0, y0);
    Image::s_Xy[1] = Vector2(x0, y1);
    Image::s_Xy[2] = Vector2(x1, y1);
    Image::s_Xy[3] = Vector2(x1, y0);
    Image::s_Uv[0] = Vector2(u0, w0);
    Image::s_Uv[1] = Vector2(u0, w1);
    Image::s_Uv[2] = Vector2(u1, w1);
    Image::s_Uv[3] = Vector2(u1, w0);
}
} // namespace

void Image::GenerateFilledSprite(const MeshInput& input, VertexList* vbo, bool preserveAspect)
{
    if (input.fillAmount < kLeastFill)
        return;
    Vector4 v = GetDrawingDimensions(input, preserveAspect);
    Vector4 uv = input.hasSprite ? input.outerUV : Vector4();
    const int32_t origin = CornerOf(input.fillOrigin);
    const UIVertex vertex = [&] {
        UIVertex made = UIVertex::simpleVert;
        made.color = input.color;
        return made;
    }();

    if (input.fillMethod == FillMethod::Horizontal)
    {
        const float kept = (v.z - v.x) * input.fillAmount;
        const float keptUV = (uv.z - uv.x) * input.fillAmount;
        if (origin == 1)
        {
            v.x = v.z - kept;
            uv.x = uv.z - keptUV;
        }
        else
        {
            v.z = v.x + kept;
            uv.z = uv.x + keptUV;
        }
    }
    else if (input.fillMethod == FillMethod::Vertical)
    {
        const float kept = (v.w - v.y) * input.fillAmount;
        const float keptUV = (uv.w - uv.y) * input.fillAmount;
        if (origin == 1)
        {
            v.y = v.w - kept;
            uv.y = uv.w - keptUV;
        }
        else
        {
            v.w = v.y + kept;
            uv.w = uv.y + keptUV;
        }
    }
    SetQuad(v, uv, 0.0f, 1.0f, 0.0f, 1.0f);

    if (input.fillAmount >= 1.0f || input.fillMethod == FillMethod::Horizontal || input.fillMethod == FillMethod::Vertical)
    {
        EmitQuad(vbo, vertex);
        return;
    }
    switch (input.fillMethod)
    {
    case FillMethod::Radial90:
        if (RadialCut(s_Xy, s_Uv, input.fillAmount, input.fillClockwise, origin))
            EmitQuad(vbo, vertex);
        return;
    case FillMethod::Radial180:
        for (int32_t side = 0; side < 2; ++side)
        {
            const int32_t firstSide = origin > 1 ? 1 : 0;
            if (origin == 0 || origin == 2)
            {
                const float from = side == firstSide ? 0.0f : 0.5f;
                SetQuad(v, uv, from, from + 0.5f, 0.0f, 1.0f);
            }
            else
            {
                const float from = side == firstSide ? 0.5f : 0.0f;
                SetQuad(v, uv, 0.0f, 1.0f, from, from + 0.5f);
            }
            const float k = static_cast<float>(input.fillClockwise ? side : 1 - side);
            const float fill = Mathf::Clamp01(input.fillAmount * 2.0f - k);
            if (RadialCut(s_Xy, s_Uv, fill, input.fillClockwise, (side + origin + 3) % 4))
                EmitQuad(vbo, vertex);
        }
        return;
    case FillMethod::Radial360:
        for (int32_t corner = 0; corner < 4; ++corner)
        {
            const float fx0 = corner < 2 ? 0.0f : 0.5f;
            const float fy0 = corner == 0 || corner == 3 ? 0.0f : 0.5f;
            SetQuad(v, uv, fx0, fx0 + 0.5f, fy0, fy0 + 0.5f);
            const int32_t m = (corner + origin) % 4;
            const float k = static_cast<float>(input.fillClockwise ? m : 3 - m);
            const float fill = Mathf::Clamp01(input.fillAmount * 4.0f - k);
            if (RadialCut(s_Xy, s_Uv, fill, input.fillClockwise, (corner + 2) % 4))
                EmitQuad(vbo, vertex);
        }
        return;
    default:
        EmitQuad(vbo, vertex);
        return;
    }
}

bool Image::RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner)
{
    if (fill < kLeastFill)
        return false;
    if ((corner & 1) == 1)
        invert = !invert;
    if (!invert && fill > 1.0f - kLeastFill)
        return true;
    float angle = Mathf::Clamp01(fill);
    if (invert)
        angle = 1.0f - angle;
    angle *= kQuarterTurn;
    const float c = Mathf::Cos(angle);
    const float s = Mathf::Sin(angle);
    RadialCut(xy, c, s, invert, corner);
    RadialCut(uv, c, s, invert, corner);
    return true;
}

void Image::RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner)
{
    corner = CornerOf(corner);
    const int32_t i0 = corner;
    const int32_t i1 = (corner + 1) % 4;
    const int32_t i2 = (corner + 2) % 4;
    const int32_t i3 = (corner + 3) % 4;
    if ((corner & 1) == 1)
    {
        if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i2].x = xy[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                xy[i2].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i3].y = xy[i2].y;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (!invert)
            xy[i3].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
        else
            xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
    }
    else
    {
        if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i2].y = xy[i1].y;
            }
        }
        else if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                xy[i2].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i3].x = xy[i2].x;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            xy[i3].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
        else
            xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
    }
}
} // namespace KestoEngine::UI
