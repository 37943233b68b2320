#include "Runtime/Bindings/TextGeneratorBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "ScriptingAPI/Text/TextGenerator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{
using ManagedGenerator = KestoEngine::TextGenerator;

static_assert(sizeof(KestoEngine::UIVertex) == sizeof(UIVertex) && sizeof(KestoEngine::UICharInfo) == sizeof(UICharInfo) &&
              sizeof(KestoEngine::UILineInfo) == sizeof(UILineInfo));

TextGenerator& GeneratorOf(ManagedGenerator* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("GetRef");
    return *reinterpret_cast<TextGenerator*>(self->m_Ptr);
}

uint8_t ColorChannel(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void TextGenerator_Init(ManagedGenerator* self)
{
    CheckNotNullOrRaise(self);
    self->m_Ptr = reinterpret_cast<intptr_t>(new TextGenerator());
}

void TextGenerator_Dispose_cpp(ManagedGenerator* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        return;
    delete reinterpret_cast<TextGenerator*>(self->m_Ptr);
    self->m_Ptr = 0;
}

int32_t TextGenerator_INTERNAL_CALL_Populate_Internal_cpp(
    ManagedGenerator* self, ScriptingString str, ScriptingObject font, const KestoEngine::Color* color, int32_t fontSize,
    float lineSpacing, int32_t style, int32_t richText, int32_t resizeTextForBestFit, int32_t resizeTextMinSize,
    int32_t resizeTextMaxSize, int32_t verticalOverFlow, int32_t horizontalOverflow, int32_t updateBounds,
    int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY, int32_t generateOutOfBounds)
{
    TextGenerator& generator = GeneratorOf(self);
    // The script's own characters are laid out, with no copy made a layout.
    const std::u16string_view text = str != nullptr ? std::u16string_view(str->Chars(), static_cast<size_t>(std::max(str->length, 0)))
                                                    : std::u16string_view();
    TextGenerationSettings settings;
    // A destroyed font reads as none: the layout then fails and the counts read 0.
    settings.font = ScriptingObjectToFont(font);
    settings.color = ColorRGBA(ColorChannel(color->r), ColorChannel(color->g), ColorChannel(color->b),
                               ColorChannel(color->a));
    settings.fontSize = fontSize;
    settings.fontStyle = style;
    settings.richText = richText != 0;
    settings.resizeTextForBestFit = resizeTextForBestFit != 0;
    settings.lineSpacing = lineSpacing;
    settings.resizeTextMinSize = resizeTextMinSize;
    settings.resizeTextMaxSize = resizeTextMaxSize;
    settings.verticalOverflow = static_cast<VerticalWrapMode>(verticalOverFlow);
    settings.horizontalOverflow = static_cast<HorizontalWrapMode>(horizontalOverflow);
    settings.updateBounds = updateBounds != 0;
    settings.anchor = anchor;
    settings.extents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.keepVertsInPlace = false;
    settings.generateOutOfBounds = generateOutOfBounds != 0;
    generator.Populate(text, settings);
    return generator.IsValid() ? 1 : 0;
}

KestoEngine::Rect TextGenerator_get_rectExtents(ManagedGenerator* self)
{
    const Vector2f extents = GeneratorOf(self).GetExtents();
    return KestoEngine::Rect(0.0f, 0.0f, extents.x, extents.y);
}

int32_t TextGenerator_get_vertexCount(ManagedGenerator* self)
{
    return GeneratorOf(self).GetVertexCount();
}

int32_t TextGenerator_get_characterCount(ManagedGenerator* self)
{
    const TextGenerator& generator = GeneratorOf(self);
    return generator.IsValid() ? static_cast<int32_t>(generator.GetCharacters().size()) : 0;
}

int32_t TextGenerator_get_lineCount(ManagedGenerator* self)
{
    const TextGenerator& generator = GeneratorOf(self);
    return generator.IsValid() ? static_cast<int32_t>(generator.GetLines().size()) : 0;
}

int32_t TextGenerator_get_fontSizeUsedForBestFit(ManagedGenerator* self)
{
    return GeneratorOf(self).GetFontSizeUsedForBestFit();
}

// The list's storage grows only when it is too small, and then at least twofold (as a list's Add
// grows it), so refilling a list allocates nothing once it has held the largest result and a
// result that grows a little each time (text typed one key at a time) reallocates only now and
// then.
template <class Managed, class Native>
void FillList(ScriptingObject list, ManagedGenerator* self, const DynamicArray<Native>& (TextGenerator::*records)() const,
              ScriptingClass elementClass)
{
    if (list == nullptr)
        RaiseArgumentException("%s", "The results list cannot be null");
    const DynamicArray<Native>& source = (GeneratorOf(self).*records)();
    auto* target = static_cast<lintra::List<Managed>*>(list);
    const int32_t count = static_cast<int32_t>(source.size());
    const int32_t capacity = target->_items != nullptr ? static_cast<int32_t>(target->_items->Length()) : 0;
    if (capacity < count)
    {
        const int32_t grown = capacity > INT32_MAX / 2 ? INT32_MAX : std::max(count, capacity * 2);
        target->_items = static_cast<lintra::ArrayOf<Managed>*>(ScriptingArrayNew(elementClass, grown));
    }
    if (count > 0)
        std::memcpy(static_cast<void*>(target->_items->Elements()), source.data(), sizeof(Native) * static_cast<size_t>(count));
    target->_size = count;
    ++target->_version;
}

void TextGenerator_GetVerticesInternal(ManagedGenerator* self, ScriptingObject vertices)
{
    FillList<KestoEngine::UIVertex>(vertices, self, &TextGenerator::GetVertices, GetCommonScriptingClasses().uiVertex);
}

void TextGenerator_GetCharactersInternal(ManagedGenerator* self, ScriptingObject characters)
{
    FillList<KestoEngine::UICharInfo>(characters, self, &TextGenerator::GetCharacters,
                                      GetCommonScriptingClasses().uiCharInfo);
}

void TextGenerator_GetLinesInternal(ManagedGenerator* self, ScriptingObject lines)
{
    FillList<KestoEngine::UILineInfo>(lines, self, &TextGenerator::GetLines, GetCommonScriptingClasses().uiLineInfo);
}

template <class Native>
ScriptingArray NewArrayOfRecords(const DynamicArray<Native>& source, int32_t count, ScriptingClass elementClass)
{
    ScriptingArray array = ScriptingArrayNew(elementClass, count);
    if (count > 0)
        std::memcpy(ScriptingArrayElementAddress(array, 0, sizeof(Native)), source.data(),
                    sizeof(Native) * static_cast<size_t>(count));
    return array;
}

ScriptingArray TextGenerator_GetVerticesArray(ManagedGenerator* self)
{
    const TextGenerator& generator = GeneratorOf(self);
    return NewArrayOfRecords(generator.GetVertices(), generator.GetVertexCount(), GetCommonScriptingClasses().uiVertex);
}

ScriptingArray TextGenerator_GetCharactersArray(ManagedGenerator* self)
{
    const TextGenerator& generator = GeneratorOf(self);
    const int32_t count = generator.IsValid() ? static_cast<int32_t>(generator.GetCharacters().size()) : 0;
    return NewArrayOfRecords(generator.GetCharacters(), count, GetCommonScriptingClasses().uiCharInfo);
}

ScriptingArray TextGenerator_GetLinesArray(ManagedGenerator* self)
{
    const TextGenerator& generator = GeneratorOf(self);
    const int32_t count = generator.IsValid() ? static_cast<int32_t>(generator.GetLines().size()) : 0;
    return NewArrayOfRecords(generator.GetLines(), count, GetCommonScriptingClasses().uiLineInfo);
}
} // namespace

void RegisterTextGeneratorBindings()
{
    RegisterInternalCall("KestoEngine.TextGenerator::Init", &TextGenerator_Init);
    RegisterInternalCall("KestoEngine.TextGenerator::Dispose_cpp", &TextGenerator_Dispose_cpp);
    RegisterInternalCall("KestoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp",
                         &TextGenerator_INTERNAL_CALL_Populate_Internal_cpp);
    RegisterInternalCall("KestoEngine.TextGenerator::get_rectExtents", &TextGenerator_get_rectExtents);
    RegisterInternalCall("KestoEngine.TextGenerator::get_vertexCount", &TextGenerator_get_vertexCount);
    RegisterInternalCall("KestoEngine.TextGenerator::get_characterCount", &TextGenerator_get_characterCount);
    RegisterInternalCall("KestoEngine.TextGenerator::get_lineCount", &TextGenerator_get_lineCount);
    RegisterInternalCall("KestoEngine.TextGenerator::get_fontSizeUsedForBestFit",
                         &TextGenerator_get_fontSizeUsedForBestFit);
    RegisterInternalCall("KestoEngine.TextGenerator::GetVerticesInternal", &TextGenerator_GetVerticesInternal);
    RegisterInternalCall("KestoEngine.TextGenerator::GetCharactersInternal", &TextGenerator_GetCharactersInternal);
    RegisterInternalCall("KestoEngine.TextGenerator::GetLinesInternal", &TextGenerator_GetLinesInternal);
    RegisterInternalCall("KestoEngine.TextGenerator::GetVerticesArray", &TextGenerator_GetVerticesArray);
    RegisterInternalCall("KestoEngine.TextGenerator::GetCharactersArray", &TextGenerator_GetCharactersArray);
    RegisterInternalCall("KestoEngine.TextGenerator::GetLinesArray", &TextGenerator_GetLinesArray);
}
