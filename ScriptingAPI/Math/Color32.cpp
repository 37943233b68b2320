#include "ScriptingAPI/Math/Color32.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Color32, "KestoEngine.dll", "KestoEngine", "Color32", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(r, lintra::kFieldPublic)
    LINTRA_FIELD(g, lintra::kFieldPublic)
    LINTRA_FIELD(b, lintra::kFieldPublic)
    LINTRA_FIELD(a, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

namespace
{
uint8_t ChannelToByte(float channel)
{
    // Clamp01 first, so NaN and out-of-range channels never reach the conversion.
    return static_cast<uint8_t>(Mathf::Clamp01(channel) * 255.0f);
}
} // namespace

Color32::Color32(const Color& c)
    : r(ChannelToByte(c.r)), g(ChannelToByte(c.g)), b(ChannelToByte(c.b)), a(ChannelToByte(c.a))
{
}

Color32::operator Color() const
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t)
{
    t = Mathf::Clamp01(t);
    auto channel = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(static_cast<float>(x) + static_cast<float>(y - x) * t);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

lintra::String* Color32::ToString() const
{
    auto box = [](uint8_t value) { return lintra::BoxValue(value); };
    auto* arguments = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), 4);
    arguments->Elements()[0] = box(r);
    arguments->Elements()[1] = box(g);
    arguments->Elements()[2] = box(b);
    arguments->Elements()[3] = box(a);
    return System::StringMembers::Format(System::StringMembers::FromUTF8("RGBA({0}, {1}, {2}, {3})"), arguments);
}
} // namespace KestoEngine
