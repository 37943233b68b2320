#include "ScriptingAPI/Math/Color.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Color, "KestoEngine.dll", "KestoEngine", "Color", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(r, lintra::kFieldPublic)
    LINTRA_FIELD(g, lintra::kFieldPublic)
    LINTRA_FIELD(b, lintra::kFieldPublic)
    LINTRA_FIELD(a, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

Color Color::get_linear() const
{
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::get_gamma() const
{
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::Lerp(const Color& from, const Color& to, float t)
{
    t = Mathf::Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

lintra::String* Color::ToString() const
{
    return FormatFloats("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", {r, g, b, a});
}

bool Color::Equals(const lintra::Object* other) const
{
    Color c;
    return TryUnbox(other, c) && FloatEquals(r, c.r) && FloatEquals(g, c.g) && FloatEquals(b, c.b) &&
           FloatEquals(a, c.a);
}

int32_t Color::GetHashCode() const
{
    return CombineHash(FloatHash(r), FloatHash(g), FloatHash(b), FloatHash(a));
}
} // namespace KestoEngine
