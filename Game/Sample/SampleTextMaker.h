#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
struct Font;
struct Mesh;
struct TextGenerator;
} // namespace KestoEngine

// The sample's script that lays a line of text out with a text generator and the built-in font,
// as the game's labels do: in Start it fills a mesh with the generator's glyph quads (four
// vertices each) and shows it with the font's material on a new game object; when the engine
// rebuilds the font's glyph texture the quads' texture coordinates are stale, so the font's
// rebuild callback lays the line out into the mesh again. It logs what it laid out.
namespace Sample
{
struct TextMaker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TextMaker, KestoEngine::MonoBehaviour)

    KestoEngine::Font* m_Font;
    KestoEngine::TextGenerator* m_Generator;
    KestoEngine::Mesh* m_Mesh;
    int32_t m_Rebuilds;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnFontTextureRebuilt)

    // Lays the line out again into the mesh; the number of glyph quads.
    int32_t Build();
};

// The line the script lays out, its pixel size and the world units of one pixel.
inline constexpr const char* kSampleTextMakerLine = "Kesto 4.6";
inline constexpr int32_t kSampleTextMakerFontSize = 32;
inline constexpr float kSampleTextMakerUnitsPerPixel = 0.025f;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleTextMaker();
} // namespace Sample
