// Rich-text strings from outside laid out with the built-in font's face: markup that is not
// well formed is drawn as text, never a fault, and no layout makes more quads than units. The
// same text also goes through a script's text generator with settings taken from the input's
// first bytes: no exception, and its counts agree with the lists it hands out.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzScriptStart.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/TextGeneratorCache.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"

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


// Reads settings from the front of the input, one byte a field; what is left is the text.
class SettingsReader
{
public:
    SettingsReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    bool Flag() { return (Byte() & 1) != 0; }
    float Fraction() { return static_cast<float>(Byte()) / 255.0f; }
    size_t Consumed() const { return m_At; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

KestoEngine::TextGenerationSettings ReadSettings(SettingsReader& reader, KestoEngine::Font* font)
{
    KestoEngine::TextGenerationSettings settings;
    settings.font = font;
    settings.color = KestoEngine::Color(reader.Fraction() * 2.0f - 0.5f, reader.Fraction(), reader.Fraction(), 1.0f);
    settings.fontSize = reader.Byte() % 64;
    settings.lineSpacing = reader.Fraction() * 4.0f - 1.0f;
    settings.richText = reader.Flag();
    settings.fontStyle = static_cast<KestoEngine::FontStyle>(reader.Byte() % 4);
    settings.textAnchor = static_cast<KestoEngine::TextAnchor>(reader.Byte() % 9);
    settings.resizeTextForBestFit = reader.Flag();
    settings.resizeTextMinSize = reader.Byte() % 48;
    settings.resizeTextMaxSize = reader.Byte() % 96;
    settings.updateBounds = reader.Flag();
    settings.verticalOverflow = static_cast<KestoEngine::VerticalWrapMode>(reader.Byte() % 2);
    settings.horizontalOverflow = static_cast<KestoEngine::HorizontalWrapMode>(reader.Byte() % 2);
    settings.generationExtents = KestoEngine::Vector2(reader.Byte() * 2.0f, reader.Byte() * 0.5f);
    settings.pivot = KestoEngine::Vector2(reader.Fraction(), reader.Fraction());
    settings.generateOutOfBounds = reader.Flag();
    return settings;
}

void LayOutThroughScripts(const uint8_t* data, size_t size)
{
    SettingsReader reader(data, size);
    auto* font = lintra::Cast<KestoEngine::Font>(CreateOrGetScriptingWrapper(g_Font));
    const KestoEngine::TextGenerationSettings settings = ReadSettings(reader, font);
    const std::string text(reinterpret_cast<const char*>(data) + reader.Consumed(), size - reader.Consumed());
    KestoEngine::TextGenerator* generator = KestoEngine::TextGenerator::New();
    try
    {
        lintra::String* managedText = lintra::NewStringUTF8(text.c_str());
        generator->Populate(managedText, settings);
        if (generator->get_verts()->get_Count() != generator->get_vertexCount() ||
            generator->get_characters()->get_Count() != generator->get_characterCount() ||
            generator->get_lines()->get_Count() != generator->get_lineCount() ||
            generator->GetVerticesArray()->Length() != generator->get_vertexCount() ||
            generator->get_characterCountVisible() > managedText->length)
            std::abort();
        generator->GetPreferredWidth(managedText, settings);
        generator->GetPreferredHeight(managedText, settings);
        generator->Dispose();
    }
    catch (const lintra::ManagedException&)
    {
        std::abort();
    }
}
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
    StartScriptsForFuzzing({"KestoEngine.dll"});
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
    LayOutThroughScripts(data, size);
    ClearTextGeneratorCache();
    // As the player's frame: what the collector found unreachable is finalized.
    lintra::RunPendingFinalizers();
    return 0;
}
