#include "Runtime/IMGUI/GUIContent.h"

#include "Runtime/Foundation/Utilities/UnicodeConversion.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"

#include <cstring>

namespace
{
GUIContent& TempContent()
{
    // Kept for the process's life: the record's strings keep their capacity between calls.
    static GUIContent& content = *new GUIContent;
    return content;
}

// The text converted into the record's own string, whose capacity is kept from call to call:
// a control drawn every frame converts its text without allocating.
void AssignUTF8(std::string& target, ScriptingString source)
{
    if (source == nullptr)
    {
        target.clear();
        return;
    }
    const int count = source->length;
    target.resize(static_cast<size_t>(count) * 4);
    target.resize(static_cast<size_t>(ConvertUTF16ToUTF8(source->Chars(), count, target.data())));
}

template <class T>
T ReadField(ScriptingObject object, ScriptingClass klass, const char* name)
{
    ScriptingField field = ScriptingClassGetFieldFromName(klass, name);
    if (field == nullptr)
        return T{};
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(object) + ScriptingFieldGetOffset(field), sizeof(T));
    return value;
}
} // namespace

GUIContent& MakeTempGUIContent(ScriptingObject content)
{
    GUIContent& temp = TempContent();
    temp.text.clear();
    temp.tooltip.clear();
    temp.imageID = 0;
    if (content == nullptr)
        return temp;
    ScriptingClass klass = ScriptingObjectGetClass(content);
    AssignUTF8(temp.text, ReadField<ScriptingString>(content, klass, "m_Text"));
    AssignUTF8(temp.tooltip, ReadField<ScriptingString>(content, klass, "m_Tooltip"));
    if (ScriptingObject image = ReadField<ScriptingObject>(content, klass, "m_Image"))
        temp.imageID = GetWrapperInstanceID(image);
    return temp;
}

GUIContent& MakeTempGUIContent(const char* text, const char* tooltip, int32_t imageID)
{
    GUIContent& temp = TempContent();
    temp.text.assign(text != nullptr ? text : "");
    temp.tooltip.assign(tooltip != nullptr ? tooltip : "");
    temp.imageID = imageID;
    return temp;
}
