#pragma once
// Sets the stored fields of a live engine object by the names its transfer gives them: the
// object's own binary write is read into values through its type tree, the field the path names
// is set (an array grows by the element one past its end, a map by a new key), the values are
// read back by the object's own binary read, and its next write must hold what was set. So any
// class with a transfer can be described by field names, and a value the class does not keep
// (one it clamps or refuses) stops the build instead of being lost.
#include "Tools/ContentBuilder/SceneText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Object;

namespace Content
{
// The instance ID of the object a reference value names; `classID` is the class the field takes
// (-1 for any). False with the problem when it names nothing of that class.
using ReferenceResolver =
    std::function<bool(const std::string& value, int32_t classID, int32_t& instanceID, std::string& problem)>;

// False with the problem, naming the field, and the line of the field it concerns, when a path
// names no field, a value does not fit its field, a reference names nothing, or the object does
// not keep a value. The fields are set in order and read back by the object together.
bool SetStoredFields(Object& object, const std::vector<SceneField>& fields, const ReferenceResolver& resolve,
                     std::string& problem, int32_t& line);
bool SetStoredField(Object& object, const SceneField& field, const ReferenceResolver& resolve, std::string& problem);
} // namespace Content
