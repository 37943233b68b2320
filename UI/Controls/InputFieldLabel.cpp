// What the input field shows: the label string (masked, with the composition spliced in, cut to
// the window that holds the moving caret end) and the caret or selection quads drawn by the
// caret object beside the text.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UI/Controls/InputField.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/Text.h"
#include "UI/Layout/LayoutElement.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KestoEngine::UI
{
using System::StringMembers::View;

namespace
{
bool IsLive(KestoEngine::Object* object)
{
    return KestoEngine::Object::op_Implicit(object);
}

bool IsDevicePlayer()
{
    const RuntimePlatform platform = Application::get_platform();
    return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::Android ||
           platform == RuntimePlatform::BB10Player;
}

const UICharInfo& CharacterAt(TextGenerator* gen, int32_t index)
{
    return gen->get_characters()->_items->Elements()[index];
}

const UILineInfo& LineAt(TextGenerator* gen, int32_t index)
{
    return gen->get_lines()->_items->Elements()[index];
}
} // namespace

TextGenerator* InputField::get_cachedInputTextGenerator()
{
    if (m_InputTextCache == nullptr)
        m_InputTextCache = TextGenerator::New();
    return m_InputTextCache;
}

void InputField::UpdateLabel()
{
    if (!IsLive(m_TextComponent) || !IsLive(m_TextComponent->get_font()))
        return;
    // The content string itself is laid out and shown whenever it can be: a new string is made
    // only for a composition, a password's mask, or a window that is less than the whole.
    lintra::String* full = get_text();
    lintra::String* composition = Input::get_compositionString();
    if (!System::StringMembers::IsNullOrEmpty(composition))
    {
        std::u16string spliced(View(full));
        const size_t at = static_cast<size_t>(std::clamp(m_CaretPosition, 0, static_cast<int32_t>(spliced.size())));
        spliced.insert(at, View(composition));
        full = lintra::NewString(spliced.data(), static_cast<int32_t>(spliced.size()));
    }
    const int32_t length = full != nullptr ? full->length : 0;
    lintra::String* shown = full;
    if (m_InputType == InputType::Password && length > 0)
    {
        const std::u16string mask(static_cast<size_t>(length), m_AsteriskChar);
        shown = lintra::NewString(mask.data(), length);
    }
    const bool empty = length == 0;
    if (IsLive(m_Placeholder))
        m_Placeholder->set_enabled(empty);
    if (!m_AllowInput)
    {
        m_DrawStart = 0;
        m_DrawEnd = m_Text->length;
    }
    if (!empty)
    {
        const Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().get_size();
        TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
        settings.generateOutOfBounds = true;
        TextGenerator* cache = get_cachedInputTextGenerator();
        cache->Populate(shown, settings);
        SetDrawRangeToContainCaretPosition(cache, get_caretSelectPos(), m_DrawStart, m_DrawEnd);
        const int32_t start = std::clamp(m_DrawStart, 0, length);
        const int32_t end = std::clamp(m_DrawEnd, start, length);
        if (start != 0 || end != length)
            shown = lintra::NewString(View(shown).data() + start, end - start);
        SetCaretVisible();
    }
    m_TextComponent->set_text(empty ? System::StringMembers::Empty() : shown);
    MarkGeometryAsDirty();
}

void InputField::SetDrawRangeToContainCaretPosition(TextGenerator* gen, int32_t caretPos, int32_t& drawStart,
                                                    int32_t& drawEnd)
{
    // The rectangle the content was laid out in: the generator's own extents are those of the
    // laid-out text, which a window of the rectangle cannot be measured by.
    const Vector2 extents = gen->m_LastSettings.generationExtents;
    const int32_t visible = VisibleCharacterCount(gen);
    if (!get_multiLine())
    {
        float width = extents.x;
        if (caretPos >= drawEnd)
        {
            drawEnd = std::min(caretPos, visible);
            drawStart = 0;
            for (int32_t i = drawEnd - 1; i >= 0; --i)
            {
                width -= CharacterAt(gen, i).charWidth;
                if (width < 0.0f)
                {
                    drawStart = i + 1;
                    break;
                }
            }
        }
        else
        {
            if (caretPos < drawStart)
                drawStart = caretPos;
            drawEnd = visible;
            for (int32_t i = drawStart; i < visible; ++i)
            {
                width -= CharacterAt(gen, i).charWidth;
                if (width < 0.0f)
                {
                    drawEnd = i;
                    break;
                }
            }
        }
        return;
    }

    const int32_t lineCount = gen->get_lineCount();
    if (lineCount == 0)
        return;
    int32_t height = static_cast<int32_t>(extents.y);
    const int32_t caretLine = DetermineCharacterLine(caretPos, gen);
    if (caretPos >= drawEnd)
    {
        drawEnd = GetLineEndPosition(gen, caretLine);
        for (int32_t i = caretLine; i >= 0 && i < lineCount; --i)
        {
            height -= LineAt(gen, i).height;
            if (height < 0)
                break;
            drawStart = GetLineStartPosition(gen, i);
        }
        return;
    }
    if (caretPos < drawStart)
        drawStart = GetLineStartPosition(gen, caretLine);
    int32_t top = DetermineCharacterLine(drawStart, gen);
    int32_t bottom = top;
    drawEnd = GetLineEndPosition(gen, bottom);
    height -= LineAt(gen, top).height;
    while (true)
    {
        if (bottom < lineCount - 1)
        {
            ++bottom;
            if (height < LineAt(gen, bottom).height)
                break;
            drawEnd = GetLineEndPosition(gen, bottom);
            height -= LineAt(gen, bottom).height;
        }
        else if (top > 0)
        {
            --top;
            if (height < LineAt(gen, top).height)
                break;
            drawStart = GetLineStartPosition(gen, top);
            height -= LineAt(gen, top).height;
        }
        else
        {
            break;
        }
    }
}

void InputField::MarkGeometryAsDirty()
{
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

void InputField::Rebuild(CanvasUpdate update)
{
    if (update == CanvasUpdate::LatePreRender)
        UpdateGeometry();
}

void InputField::UpdateGeometry()
{
    // The keyboard shows the text in its own input line there, so the field draws no caret.
    if (IsDevicePlayer() && !m_HideMobileInput)
        return;
    if (!IsLive(m_CachedInputRenderer) && IsLive(m_TextComponent))
    {
        auto* caret = lintra::New<GameObject>(&lintra::ClassStorage<GameObject>());
        caret->ctor(System::StringMembers::Concat(get_transform()->get_name(),
                                                  System::StringMembers::FromUTF8(" Input Caret")));
        caret->set_hideFlags(HideFlags::DontSave);
        caret->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
        caret->get_transform()->SetAsFirstSibling();
        caret->set_layer(get_gameObject()->get_layer());
        caretRectTrans = caret->AddComponent<RectTransform>();
        m_CachedInputRenderer = caret->AddComponent<CanvasRenderer>();
        m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), nullptr);
        caret->AddComponent<LayoutElement>()->set_ignoreLayout(true);
        AssignPositioningIfNeeded();
    }
    if (!IsLive(m_CachedInputRenderer))
        return;
    OnFillVBO(m_Vbo);
    // The renderer copies the vertices it is given, so the list's own storage serves, with no
    // copy a frame.
    m_CachedInputRenderer->SetVertices(m_Vbo->_size == 0 ? nullptr : m_Vbo->_items, m_Vbo->_size);
    m_Vbo->Clear();
}

void InputField::AssignPositioningIfNeeded()
{
    if (!IsLive(m_TextComponent) || !IsLive(caretRectTrans))
        return;
    RectTransform* text = m_TextComponent->get_rectTransform();
    RectTransform* caret = caretRectTrans;
    if (caret->get_localPosition() != text->get_localPosition() ||
        caret->get_localRotation() != text->get_localRotation() || caret->get_localScale() != text->get_localScale() ||
        caret->get_anchorMin() != text->get_anchorMin() || caret->get_anchorMax() != text->get_anchorMax() ||
        caret->get_anchoredPosition() != text->get_anchoredPosition() ||
        caret->get_sizeDelta() != text->get_sizeDelta() || caret->get_pivot() != text->get_pivot())
    {
        caret->set_localPosition(text->get_localPosition());
        caret->set_localRotation(text->get_localRotation());
        caret->set_localScale(text->get_localScale());
        caret->set_anchorMin(text->get_anchorMin());
        caret->set_anchorMax(text->get_anchorMax());
        caret->set_anchoredPosition(text->get_anchoredPosition());
        caret->set_sizeDelta(text->get_sizeDelta());
        caret->set_pivot(text->get_pivot());
    }
}

void InputField::OnFillVBO(lintra::List<UIVertex>* vbo)
{
    if (!get_isFocused())
        return;
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    const Vector2 reference(Mathf::Lerp(rect.get_xMin(), rect.get_xMax(), pivot.x),
                            Mathf::Lerp(rect.get_yMin(), rect.get_yMax(), pivot.y));
    const Vector2 adjusted = m_TextComponent->PixelAdjustPoint(reference);
    Vector2 offset(adjusted.x - reference.x + rect.get_width() * pivot.x,
                   adjusted.y - reference.y + rect.get_height() * pivot.y);
    offset.x -= std::floor(0.5f + offset.x);
    offset.y -= std::floor(0.5f + offset.y);
    if (get_caretPosition() == get_caretSelectPos())
        GenerateCursor(vbo, offset);
    else
        GenerateHightlight(vbo, offset);
}

void InputField::CreateCursorVerts()
{
    m_CursorVerts = lintra::NewArrayOf<UIVertex>(lintra::ClassOf<UIVertex>(), 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        UIVertex vertex = UIVertex::simpleVert;
        vertex.color = Color32(m_TextComponent->get_color());
        vertex.uv0 = Vector2(0.0f, 0.0f);
        m_CursorVerts->Elements()[i] = vertex;
    }
}

float InputField::SumLineHeights(int32_t endLine, TextGenerator* generator)
{
    float height = 0.0f;
    for (int32_t i = 0; i < endLine && i < generator->get_lineCount(); ++i)
        height += static_cast<float>(LineAt(generator, i).height);
    return height;
}

void InputField::GenerateCursor(lintra::List<UIVertex>* vbo, Vector2 roundingOffset)
{
    if (!m_CaretVisible)
        return;
    if (m_CursorVerts == nullptr)
        CreateCursorVerts();
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen == nullptr)
        return;
    float height = static_cast<float>(m_TextComponent->get_fontSize());
    if (m_TextComponent->get_resizeTextForBestFit())
        height = static_cast<float>(gen->get_fontSizeUsedForBestFit()) / pixelsPerUnit;
    constexpr float kWidth = 1.0f;
    const int32_t p = std::max(0, get_caretPosition() - m_DrawStart);
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    // With nothing laid out there is no character to read the cursor from: the caret stands at 0.
    float x = 0.0f;
    if (p <= VisibleCharacterCount(gen) && p < gen->get_characters()->_size)
        x = CharacterAt(gen, p).cursorPos.x;
    x = std::min(x / pixelsPerUnit, rect.get_xMax());
    const float y = rect.get_yMax() - SumLineHeights(DetermineCharacterLine(p, gen), gen) / pixelsPerUnit;

    UIVertex* verts = m_CursorVerts->Elements();
    verts[0].position = Vector3(x, y - height, 0.0f);
    verts[1].position = Vector3(x + kWidth, y - height, 0.0f);
    verts[2].position = Vector3(x + kWidth, y, 0.0f);
    verts[3].position = Vector3(x, y, 0.0f);
    const bool shift = roundingOffset != Vector2(0.0f, 0.0f);
    for (int32_t i = 0; i < 4; ++i)
    {
        UIVertex vertex = verts[i];
        if (shift)
        {
            vertex.position.x += roundingOffset.x;
            vertex.position.y += roundingOffset.y;
        }
        vbo->Add(vertex);
    }
    Input::set_compositionCursorPos(Vector2(x, static_cast<float>(Screen::get_height()) - y));
}

void InputField::GenerateHightlight(lintra::List<UIVertex>* vbo, Vector2 roundingOffset)
{
    const int32_t a = std::max(0, get_caretPosition() - m_DrawStart);
    const int32_t b = std::max(0, get_caretSelectPos() - m_DrawStart);
    int32_t start = std::min(a, b);
    const int32_t end = std::max(a, b);
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen == nullptr || gen->get_lineCount() == 0)
        return;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    int32_t line = DetermineCharacterLine(start, gen);
    float height = static_cast<float>(m_TextComponent->get_fontSize());
    if (m_TextComponent->get_resizeTextForBestFit())
        height = static_cast<float>(gen->get_fontSizeUsedForBestFit()) / pixelsPerUnit;
    TextGenerator* input = get_cachedInputTextGenerator();
    if (input->get_lineCount() > 0)
        height = static_cast<float>(LineAt(input, 0).height);
    if (m_TextComponent->get_resizeTextForBestFit())
        height = static_cast<float>(input->get_fontSizeUsedForBestFit());
    int32_t nextLineStart = GetLineEndPosition(gen, line);

    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    UIVertex vertex = UIVertex::simpleVert;
    vertex.uv0 = Vector2(0.0f, 0.0f);
    vertex.color = Color32(m_SelectionColor);
    const int32_t visible = std::min(VisibleCharacterCount(gen), gen->get_characters()->_size);
    for (int32_t c = start; c < end && c < visible; ++c)
    {
        if (c + 1 != nextLineStart && c + 1 != end)
            continue;
        const UICharInfo& first = CharacterAt(gen, start);
        const UICharInfo& last = CharacterAt(gen, c);
        const float left = first.cursorPos.x / pixelsPerUnit;
        const float top = rect.get_yMax() - SumLineHeights(line, gen) / pixelsPerUnit;
        float right = (last.cursorPos.x + last.charWidth) / pixelsPerUnit;
        const float bottom = top - height / pixelsPerUnit;
        if (right > rect.get_xMax() || right < rect.get_xMin())
            right = rect.get_xMax();
        for (const Vector2 corner : {Vector2(left, bottom), Vector2(right, bottom), Vector2(right, top), Vector2(left, top)})
        {
            vertex.position = Vector3(corner.x + roundingOffset.x, corner.y + roundingOffset.y, 0.0f);
            vbo->Add(vertex);
        }
        start = c + 1;
        ++line;
        nextLineStart = GetLineEndPosition(gen, line);
    }
}
} // namespace KestoEngine::UI
