#include "ScriptingAPI/Text/TextGenerator.h"

#include "Kits/ClassLibrary/System/IDisposable.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Text/Font.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(TextGenerator, "KestoEngine.dll", "KestoEngine", "TextGenerator", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_IMPLEMENTS(System::IDisposable)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LastString, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LastSettings, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HasGenerated, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LastValid, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Verts, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Characters, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Lines, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CachedVerts, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CachedCharacters, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CachedLines, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(int32_t))
    LINTRA_METHOD(Dispose, lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD(Populate, lintra::kMethodPublic)
    LINTRA_METHOD(Invalidate, lintra::kMethodPublic)
    LINTRA_METHOD(GetPreferredWidth, lintra::kMethodPublic)
    LINTRA_METHOD(GetPreferredHeight, lintra::kMethodPublic)
    LINTRA_METHOD(get_verts, lintra::kMethodPublic)
    LINTRA_METHOD(get_characters, lintra::kMethodPublic)
    LINTRA_METHOD(get_lines, lintra::kMethodPublic)
    LINTRA_METHOD(GetVertices, lintra::kMethodPublic)
    LINTRA_METHOD(GetCharacters, lintra::kMethodPublic)
    LINTRA_METHOD(GetLines, lintra::kMethodPublic)
    LINTRA_METHOD(GetVerticesArray, lintra::kMethodPublic)
    LINTRA_METHOD(GetCharactersArray, lintra::kMethodPublic)
    LINTRA_METHOD(GetLinesArray, lintra::kMethodPublic)
    LINTRA_METHOD(get_rectExtents, lintra::kMethodPublic)
    LINTRA_METHOD(get_vertexCount, lintra::kMethodPublic)
    LINTRA_METHOD(get_characterCount, lintra::kMethodPublic)
    LINTRA_METHOD(get_lineCount, lintra::kMethodPublic)
    LINTRA_METHOD(get_fontSizeUsedForBestFit, lintra::kMethodPublic)
    LINTRA_METHOD(get_characterCountVisible, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTextGeneratorClasses()
{
}

namespace
{
template <class T>
lintra::List<T>* NewListWithCapacity(int32_t capacity)
{
    lintra::List<T>* list = lintra::List<T>::New();
    list->_items = lintra::NewArrayOf<T>(lintra::ClassOf<T>(), capacity);
    return list;
}

using CountGetter = int32_t (*)(TextGenerator*);
using ListFiller = void (*)(TextGenerator*, lintra::Object*);
} // namespace

void TextGenerator::ctor()
{
    ctor(50);
}

void TextGenerator::ctor(int32_t initialCapacity)
{
    m_Verts = NewListWithCapacity<UIVertex>((initialCapacity + 1) * 4);
    m_Characters = NewListWithCapacity<UICharInfo>(initialCapacity + 1);
    m_Lines = NewListWithCapacity<UILineInfo>(20);
    Init();
}

TextGenerator* TextGenerator::New(int32_t initialCapacity)
{
    auto* generator = lintra::New<TextGenerator>(&lintra::ClassStorage<TextGenerator>());
    generator->ctor(initialCapacity);
    return generator;
}

void TextGenerator::Finalize()
{
    // The native generator goes even when disposing raises.
    try
    {
        Dispose();
    }
    catch (const lintra::ManagedException&)
    {
    }
}

void TextGenerator::Dispose()
{
    Dispose_cpp();
}

bool TextGenerator::Populate(lintra::String* str, TextGenerationSettings settings)
{
    if (m_HasGenerated && System::StringMembers::Equals(str, m_LastString) && settings.Equals(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(str, settings);
}

void TextGenerator::Invalidate()
{
    m_HasGenerated = false;
}

float TextGenerator::GetPreferredWidth(lintra::String* str, TextGenerationSettings settings)
{
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().get_width();
}

float TextGenerator::GetPreferredHeight(lintra::String* str, TextGenerationSettings settings)
{
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().get_height();
}

TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    if (KestoEngine::Object::op_Implicit(settings.font) && settings.font->get_dynamic())
        return settings;
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal)
    {
        Debug::LogWarning(lintra::NewStringUTF8("Font size and style overrides are only supported for dynamic fonts."));
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    if (settings.resizeTextForBestFit)
    {
        Debug::LogWarning(lintra::NewStringUTF8("BestFit is only suppoerted for dynamic fonts."));
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

bool TextGenerator::PopulateAlways(lintra::String* str, TextGenerationSettings settings)
{
    m_LastString = str;
    m_HasGenerated = true;
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    m_LastSettings = settings;
    const TextGenerationSettings valid = ValidatedSettings(settings);
    m_LastValid = Populate_Internal(str, valid.font, valid.color, valid.fontSize, valid.lineSpacing, valid.fontStyle,
                                    valid.richText, valid.resizeTextForBestFit, valid.resizeTextMinSize,
                                    valid.resizeTextMaxSize, valid.verticalOverflow, valid.horizontalOverflow,
                                    valid.updateBounds, valid.textAnchor, valid.generationExtents, valid.pivot,
                                    valid.generateOutOfBounds);
    return m_LastValid;
}

bool TextGenerator::Populate_Internal(lintra::String* str, Font* font, Color color, int32_t fontSize, float lineSpacing,
                                      FontStyle style, bool richText, bool resizeTextForBestFit,
                                      int32_t resizeTextMinSize, int32_t resizeTextMaxSize,
                                      VerticalWrapMode verticalOverFlow, HorizontalWrapMode horizontalOverflow,
                                      bool updateBounds, TextAnchor anchor, Vector2 extents, Vector2 pivot,
                                      bool generateOutOfBounds)
{
    return Populate_Internal_cpp(str, font, color, fontSize, lineSpacing, style, richText, resizeTextForBestFit,
                                 resizeTextMinSize, resizeTextMaxSize, static_cast<int32_t>(verticalOverFlow),
                                 static_cast<int32_t>(horizontalOverflow), updateBounds, anchor, extents.x, extents.y,
                                 pivot.x, pivot.y, generateOutOfBounds);
}

bool TextGenerator::Populate_Internal_cpp(lintra::String* str, Font* font, Color color, int32_t fontSize,
                                          float lineSpacing, FontStyle style, bool richText, bool resizeTextForBestFit,
                                          int32_t resizeTextMinSize, int32_t resizeTextMaxSize,
                                          int32_t verticalOverFlow, int32_t horizontalOverflow, bool updateBounds,
                                          TextAnchor anchor, float extentsX, float extentsY, float pivotX, float pivotY,
                                          bool generateOutOfBounds)
{
    static int32_t (*s_Function)(TextGenerator*, lintra::String*, Font*, Color*, int32_t, float, FontStyle, int32_t,
                                 int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, TextAnchor, float, float, float,
                                 float, int32_t) = nullptr;
    return BindInternalCall(
               s_Function,
               "KestoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(KestoEngine.TextGenerator,System.String,"
               "KestoEngine.Font,KestoEngine.Color&,System.Int32,System.Single,KestoEngine.FontStyle,System.Boolean,"
               "System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,KestoEngine.TextAnchor,"
               "System.Single,System.Single,System.Single,System.Single,System.Boolean)")(
               this, str, font, &color, fontSize, lineSpacing, style, richText ? 1 : 0, resizeTextForBestFit ? 1 : 0,
               resizeTextMinSize, resizeTextMaxSize, verticalOverFlow, horizontalOverflow, updateBounds ? 1 : 0, anchor,
               extentsX, extentsY, pivotX, pivotY, generateOutOfBounds ? 1 : 0) != 0;
}

lintra::List<UIVertex>* TextGenerator::get_verts()
{
    if (!m_CachedVerts)
    {
        GetVertices(m_Verts);
        m_CachedVerts = true;
    }
    return m_Verts;
}

lintra::List<UICharInfo>* TextGenerator::get_characters()
{
    if (!m_CachedCharacters)
    {
        GetCharacters(m_Characters);
        m_CachedCharacters = true;
    }
    return m_Characters;
}

lintra::List<UILineInfo>* TextGenerator::get_lines()
{
    if (!m_CachedLines)
    {
        GetLines(m_Lines);
        m_CachedLines = true;
    }
    return m_Lines;
}

void TextGenerator::GetVertices(lintra::List<UIVertex>* vertices)
{
    GetVerticesInternal(vertices);
}

void TextGenerator::GetCharacters(lintra::List<UICharInfo>* characters)
{
    GetCharactersInternal(characters);
}

void TextGenerator::GetLines(lintra::List<UILineInfo>* lines)
{
    GetLinesInternal(lines);
}

void TextGenerator::GetVerticesInternal(lintra::Object* vertices)
{
    static ListFiller s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextGenerator::GetVerticesInternal(System.Object)")(this, vertices);
}

void TextGenerator::GetCharactersInternal(lintra::Object* characters)
{
    static ListFiller s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextGenerator::GetCharactersInternal(System.Object)")(this, characters);
}

void TextGenerator::GetLinesInternal(lintra::Object* lines)
{
    static ListFiller s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextGenerator::GetLinesInternal(System.Object)")(this, lines);
}

lintra::ArrayOf<UIVertex>* TextGenerator::GetVerticesArray()
{
    static lintra::ArrayOf<UIVertex>* (*s_Function)(TextGenerator*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::GetVerticesArray()")(this);
}

lintra::ArrayOf<UICharInfo>* TextGenerator::GetCharactersArray()
{
    static lintra::ArrayOf<UICharInfo>* (*s_Function)(TextGenerator*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::GetCharactersArray()")(this);
}

lintra::ArrayOf<UILineInfo>* TextGenerator::GetLinesArray()
{
    static lintra::ArrayOf<UILineInfo>* (*s_Function)(TextGenerator*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::GetLinesArray()")(this);
}

Rect TextGenerator::get_rectExtents()
{
    static Rect (*s_Function)(TextGenerator*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::get_rectExtents()")(this);
}

int32_t TextGenerator::get_vertexCount()
{
    static CountGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::get_vertexCount()")(this);
}

int32_t TextGenerator::get_characterCount()
{
    static CountGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::get_characterCount()")(this);
}

int32_t TextGenerator::get_lineCount()
{
    static CountGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::get_lineCount()")(this);
}

int32_t TextGenerator::get_fontSizeUsedForBestFit()
{
    static CountGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TextGenerator::get_fontSizeUsedForBestFit()")(this);
}

int32_t TextGenerator::get_characterCountVisible()
{
    if (System::StringMembers::IsNullOrEmpty(m_LastString))
        return 0;
    const int32_t drawn = (get_vertexCount() - 4) / 4;
    const int32_t visible = drawn > 0 ? drawn : 0;
    return m_LastString->length < visible ? m_LastString->length : visible;
}

void TextGenerator::Init()
{
    static void (*s_Function)(TextGenerator*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextGenerator::Init()")(this);
}

void TextGenerator::Dispose_cpp()
{
    static void (*s_Function)(TextGenerator*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TextGenerator::Dispose_cpp()")(this);
}
} // namespace KestoEngine
