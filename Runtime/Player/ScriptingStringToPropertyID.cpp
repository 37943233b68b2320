#include "Runtime/Player/ScriptingStringToPropertyID.h"

#include "Runtime/Shaders/FastPropertyName.h"

#include <string>

int32_t ScriptingStringToPropertyID(ScriptingString string)
{
    if (ScriptingStringIsNull(string))
        return FastPropertyName::kInvalid;
    const std::string text = ScriptingStringToUTF8(string);
    return FastPropertyName::FromString(text.c_str());
}
