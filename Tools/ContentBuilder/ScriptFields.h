#pragma once
// Sets the fields of a script instance by the names the script's class gives them: numbers,
// booleans, texts, enumerations (by number or member name), structs of numbers (vectors,
// colours, rectangles), references to engine objects and scripts, arrays of any of these, and
// the fields of nested serializable classes and structs ("settings.speed", "waves[2].delay").
#include "Tools/ContentBuilder/SceneText.h"

#include <functional>
#include <string>

class Object;
namespace lintra
{
struct ClassInfo;
struct Object;
} // namespace lintra

namespace Content
{
// The engine object a reference value names, for a field of the managed class `wanted`; null
// with the problem ("names no ...") when there is none.
using ScriptReferenceResolver =
    std::function<Object*(const std::string& value, lintra::ClassInfo* wanted, std::string& problem)>;

// False with the problem, naming the field, when the path names no stored field or the value
// does not fit it.
bool SetScriptField(lintra::Object* instance, lintra::ClassInfo* klass, const SceneField& field,
                    const ScriptReferenceResolver& resolve, std::string& problem);

// The reference field (a script's "sourceComponent") made to name the object.
void SetScriptReference(lintra::Object* instance, lintra::ClassInfo* klass, const char* fieldName, Object& target);
} // namespace Content
