#include "Runtime/IMGUI/GUIContent.h"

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
    temp.text = ScriptingStringToUTF8OrEmpty(ReadField<ScriptingString>(content, klass, "m_Text"));
    temp.tooltip = ScriptingStringToUTF8OrEmpty(ReadField<ScriptingString>(content, klass, "m_Tooltip"));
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
