#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// A set of named styles: the built-in ones (box, button, label, text field, window) and any
// custom ones, looked up by name without regard to case.
namespace KestoEngine
{
struct GUIStyle;

struct GUISkin : ScriptableObject
{
    LINTRA_OBJECT(GUISkin, ScriptableObject)
    using StyleTable = System::Collections::Generic::Dictionary<lintra::String*, GUIStyle*>;

    GUIStyle* m_box;
    GUIStyle* m_button;
    GUIStyle* m_label;
    GUIStyle* m_textField;
    GUIStyle* m_window;
    lintra::ArrayOf<GUIStyle*>* m_CustomStyles;
    StyleTable* m_Styles;

    static GUISkin* s_Current;

    void ctor();
    void OnEnable();

    GUIStyle* get_box();
    void set_box(GUIStyle* value);
    GUIStyle* get_button();
    void set_button(GUIStyle* value);
    GUIStyle* get_label();
    void set_label(GUIStyle* value);
    GUIStyle* get_textField();
    void set_textField(GUIStyle* value);
    GUIStyle* get_window();
    void set_window(GUIStyle* value);
    lintra::ArrayOf<GUIStyle*>* get_customStyles();
    void set_customStyles(lintra::ArrayOf<GUIStyle*>* value);

    // The style of that name, or null.
    GUIStyle* FindStyle(lintra::String* name);
    // The style of that name, or GUIStyle.none with a warning.
    GUIStyle* GetStyle(lintra::String* name);
    // Styles missing from a loaded or new skin are made, and the name table is built again.
    void Apply();
    void MakeCurrent();

private:
    void BuildStyleCache();
    GUIStyle* Styled(GUIStyle*& style);
};

void LinkGUISkinClasses();
} // namespace KestoEngine
