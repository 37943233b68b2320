// Font bytes from outside: any bytes given to a dynamic font must either open as a face and
// rasterise a string into the glyph texture, or leave a font without glyphs with an error;
// never a fault. The text laid out with it must stay within the quads of the glyphs it has.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TempUTF16String.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/TextGeneratorCache.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
Font* g_Font = nullptr;
Texture2D* g_Texture = nullptr;
constexpr const char* kText = "Kesto 4.6.3f1 \xc3\x85g\xce\xa9\xe2\x82\xac";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    g_Texture = ConstructEngineObject<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(g_Texture);
    g_Texture->Reset();
    g_Font = ConstructEngineObject<Font>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(g_Font);
    g_Font->Reset();
    g_Font->SetTexture(g_Texture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_Font->SetDynamicFontData(data, size, 16);
    const TempUTF16String text(kText);
    g_Font->RequestCharacters(text.Data(), text.Length(), 0, kFontStyleNormal);
    g_Font->RequestCharacters(text.Data(), text.Length(), 40, kFontStyleBoldItalic);

    TextGenerationSettings settings;
    settings.font = g_Font;
    settings.extents = Vector2f(120.0f, 40.0f);
    TextGenerator generator;
    generator.Populate(kText, settings);
    if (generator.GetVertices().size() > 4 * static_cast<size_t>(text.Length()))
        std::abort();
    ClearTextGeneratorCache();
    return 0;
}
