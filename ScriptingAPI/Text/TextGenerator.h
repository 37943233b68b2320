#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "ScriptingAPI/Text/TextRecords.h"

#include <cstdint>

namespace KestoEngine
{
// Lays strings out through the engine and hands back vertices, characters and lines. The same
// string with equal settings is answered from the last generation without the engine, and
// each result list is copied from the engine at most once per generation. Owns one native
// generator (m_Ptr) until it is disposed or finalized.
struct TextGenerator : lintra::Object
{
    LINTRA_OBJECT(TextGenerator, lintra::Object)

    intptr_t m_Ptr;
    lintra::String* m_LastString;
    // The caller's settings, before a font that is not dynamic lost its overrides.
    TextGenerationSettings m_LastSettings;
    bool m_HasGenerated;
    bool m_LastValid;
    lintra::List<UIVertex>* m_Verts;
    lintra::List<UICharInfo>* m_Characters;
    lintra::List<UILineInfo>* m_Lines;
    bool m_CachedVerts;
    bool m_CachedCharacters;
    bool m_CachedLines;

    // Room for 50 characters.
    void ctor();
    void ctor(int32_t initialCapacity);
    static TextGenerator* New(int32_t initialCapacity = 50);
    void Finalize() override;
    void Dispose();

    bool Populate(lintra::String* str, TextGenerationSettings settings);
    // The next Populate lays out again, even for the same input.
    void Invalidate();
    float GetPreferredWidth(lintra::String* str, TextGenerationSettings settings);
    float GetPreferredHeight(lintra::String* str, TextGenerationSettings settings);

    lintra::List<UIVertex>* get_verts();
    lintra::List<UICharInfo>* get_characters();
    lintra::List<UILineInfo>* get_lines();
    // Replace the list's contents; a null list raises System.ArgumentException.
    void GetVertices(lintra::List<UIVertex>* vertices);
    void GetCharacters(lintra::List<UICharInfo>* characters);
    void GetLines(lintra::List<UILineInfo>* lines);
    lintra::ArrayOf<UIVertex>* GetVerticesArray();
    lintra::ArrayOf<UICharInfo>* GetCharactersArray();
    lintra::ArrayOf<UILineInfo>* GetLinesArray();

    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();
    // The characters drawn: four vertices each beyond the end-of-text quad, at most the
    // string's length.
    int32_t get_characterCountVisible();

private:
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
    bool PopulateAlways(lintra::String* str, TextGenerationSettings settings);
    bool Populate_Internal(lintra::String* str, Font* font, Color color, int32_t fontSize, float lineSpacing,
                           FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                           int32_t resizeTextMaxSize, VerticalWrapMode verticalOverFlow,
                           HorizontalWrapMode horizontalOverflow, bool updateBounds, TextAnchor anchor,
                           Vector2 extents, Vector2 pivot, bool generateOutOfBounds);
    bool Populate_Internal_cpp(lintra::String* str, Font* font, Color color, int32_t fontSize, float lineSpacing,
                               FontStyle style, bool richText, bool resizeTextForBestFit, int32_t resizeTextMinSize,
                               int32_t resizeTextMaxSize, int32_t verticalOverFlow, int32_t horizontalOverflow,
                               bool updateBounds, TextAnchor anchor, float extentsX, float extentsY, float pivotX,
                               float pivotY, bool generateOutOfBounds);
    void Init();
    void Dispose_cpp();
    void GetVerticesInternal(lintra::Object* vertices);
    void GetCharactersInternal(lintra::Object* characters);
    void GetLinesInternal(lintra::Object* lines);
};

void LinkTextGeneratorClasses();
} // namespace KestoEngine
