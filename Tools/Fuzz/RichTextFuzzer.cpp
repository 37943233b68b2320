// Rich-text strings from outside laid out with the built-in font's face: markup that is not
// well formed is drawn as text, never a fault, and no layout makes more quads than units.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/TextGeneratorCache.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace
{
// Both live as long as the process; the font refers to its texture by instance ID only, so the
// texture is held here too, where the leak check sees it.
Texture2D* g_GlyphTexture = nullptr;
Font* g_Font = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    g_GlyphTexture = ConstructEngineObject<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(g_GlyphTexture);
    g_GlyphTexture->Reset();
    g_Font = ConstructEngineObject<Font>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(g_Font);
    g_Font->Reset();
    g_Font->SetTexture(g_GlyphTexture);
    std::ifstream file(GetBuiltinFontFilePath(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    g_Font->SetDynamicFontData(bytes.data(), bytes.size(), 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Long inputs add nothing the markup rules do not meet in a short one.
    if (size > 4096)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TextGenerationSettings settings;
    settings.font = g_Font;
    settings.extents = Vector2f(200.0f, 60.0f);
    settings.richText = true;
    settings.anchor = static_cast<int32_t>(size % 9);
    TextGenerator generator;
    generator.Populate(text, settings);
    if (generator.GetVertices().size() > 4 * size)
        std::abort();
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 8;
    settings.resizeTextMaxSize = 24;
    generator.Populate(text, settings);
    if (generator.GetFontSizeUsedForBestFit() < 8 || generator.GetFontSizeUsedForBestFit() > 24)
        std::abort();
    ClearTextGeneratorCache();
    return 0;
}
