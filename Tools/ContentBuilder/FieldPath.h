#pragma once
// A path to a stored field, as scene text writes it: the names a class's transfer gives its
// fields, joined by '.', each optionally followed by "[i]" (an array element) or "[key]" (the
// entry of a map under that key), as in "InitialModule.startSize.scalar", "m_Materials[0]" or
// "m_SavedProperties.m_Colors[_Color]". A name may hold blanks ("near clip plane").
#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
struct FieldPathStep
{
    enum class Kind
    {
        Name,
        Index,
        Key,
    };
    Kind kind = Kind::Name;
    std::string name; // a field's name, or a map key
    int32_t index = 0;
};

// False with the problem (naming the path) when the text is no path: an empty name, a '[' without
// its ']', an empty or negative index, or anything after a ']' but '.', '[' or the end.
bool ParseFieldPath(const std::string& text, std::vector<FieldPathStep>& steps, std::string& problem);
} // namespace Content
