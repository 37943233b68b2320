#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The editing state of a text control: its content, the cursor and the selection's other end
// (UTF-16 indices). Copy and paste go through the engine's copy buffer.
namespace KestoEngine
{
struct GUIContent;

struct TextEditor : lintra::Object
{
    LINTRA_OBJECT(TextEditor, lintra::Object)
    GUIContent* content;
    int32_t pos;
    int32_t selectPos;
    bool multiline;
    bool isPasswordField;

    void ctor();
    static TextEditor* New();
    GUIContent* get_content() { return content; }
    void set_content(GUIContent* value);

    // A single-line editor selects all of its text; a multi-line one puts the cursor at the start.
    void OnFocus();
    void SelectAll();
    bool get_hasSelection() { return pos != selectPos; }
    lintra::String* get_SelectedText();
    void ReplaceSelection(lintra::String* replacement);
    // The selection into the copy buffer; nothing for an empty selection or a password field.
    void Copy();
    // The copy buffer in place of the selection (line breaks become spaces in a single-line
    // editor); false, changing nothing, when the buffer is empty.
    bool Paste();

private:
    lintra::String* Text();
};

void LinkTextEditorClasses();
} // namespace KestoEngine
