#include "ScriptingAPI/IMGUI/TextEditor.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"

#include <algorithm>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(TextEditor, "KestoEngine.dll", "KestoEngine", "TextEditor", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(content, lintra::kFieldPublic)
    LINTRA_FIELD(pos, lintra::kFieldPublic)
    LINTRA_FIELD(selectPos, lintra::kFieldPublic)
    LINTRA_FIELD(multiline, lintra::kFieldPublic)
    LINTRA_FIELD(isPasswordField, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_content, lintra::kMethodPublic)
    LINTRA_METHOD(set_content, lintra::kMethodPublic)
    LINTRA_METHOD(OnFocus, lintra::kMethodPublic)
    LINTRA_METHOD(SelectAll, lintra::kMethodPublic)
    LINTRA_METHOD(Copy, lintra::kMethodPublic)
    LINTRA_METHOD(Paste, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkTextEditorClasses()
{
}

namespace TextEditorStrings = System::StringMembers;

void TextEditor::ctor()
{
    content = GUIContent::New(TextEditorStrings::Empty());
    pos = 0;
    selectPos = 0;
    multiline = false;
    isPasswordField = false;
}

TextEditor* TextEditor::New()
{
    auto* editor = lintra::New<TextEditor>(&lintra::ClassStorage<TextEditor>());
    editor->ctor();
    return editor;
}

void TextEditor::set_content(GUIContent* value)
{
    content = value != nullptr ? value : GUIContent::New(TextEditorStrings::Empty());
    const int32_t length = Text()->length;
    pos = std::clamp(pos, 0, length);
    selectPos = std::clamp(selectPos, 0, length);
}

lintra::String* TextEditor::Text()
{
    lintra::String* text = content != nullptr ? content->get_text() : nullptr;
    return text != nullptr ? text : TextEditorStrings::Empty();
}

void TextEditor::OnFocus()
{
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
}

void TextEditor::SelectAll()
{
    pos = Text()->length;
    selectPos = 0;
}

lintra::String* TextEditor::get_SelectedText()
{
    const int32_t length = Text()->length;
    const int32_t start = std::clamp(std::min(pos, selectPos), 0, length);
    const int32_t end = std::clamp(std::max(pos, selectPos), 0, length);
    return TextEditorStrings::Substring(Text(), start, end - start);
}

void TextEditor::ReplaceSelection(lintra::String* replacement)
{
    lintra::String* text = Text();
    const int32_t length = text->length;
    const int32_t start = std::clamp(std::min(pos, selectPos), 0, length);
    const int32_t end = std::clamp(std::max(pos, selectPos), 0, length);
    if (replacement == nullptr)
        replacement = TextEditorStrings::Empty();
    if (content == nullptr)
        content = GUIContent::New(TextEditorStrings::Empty());
    content->set_text(TextEditorStrings::Concat(TextEditorStrings::Substring(text, 0, start), replacement, TextEditorStrings::Substring(text, end)));
    pos = selectPos = start + replacement->length;
}

void TextEditor::Copy()
{
    if (pos == selectPos || isPasswordField)
        return;
    GUIUtility::set_systemCopyBuffer(get_SelectedText());
}

bool TextEditor::Paste()
{
    lintra::String* pasted = GUIUtility::get_systemCopyBuffer();
    if (TextEditorStrings::IsNullOrEmpty(pasted))
        return false;
    if (!multiline)
    {
        pasted = TextEditorStrings::Replace(pasted, lintra::NewStringUTF8("\r\n"), lintra::NewStringUTF8(" "));
        pasted = TextEditorStrings::Replace(pasted, u'\n', u' ');
        pasted = TextEditorStrings::Replace(pasted, u'\r', u' ');
    }
    ReplaceSelection(pasted);
    return true;
}
} // namespace KestoEngine
