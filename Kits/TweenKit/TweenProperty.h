#pragma once

#include "Kits/Lintra/LintraCorlib.h"

#include <cstdint>
#include <string_view>

// The properties a tween can drive, by name. The kit registers the transform's "position" and
// "scale" and the renderer's material colour "_Color" (all reached through the scripting API it
// stands on); a library above the kit registers its own (the GUI kit a control's "Opacity"), so
// the kit depends on none of them.
namespace Kits
{
struct TweenValue
{
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

enum class TweenAccess
{
    Done,
    // The target is destroyed: its tween ends quietly.
    TargetGone,
    // The target does not carry the property: its tween logs once and does nothing.
    NoProperty,
};

struct TweenProperty
{
    const char* name;
    int32_t components; // 1 to 4 floats
    TweenAccess (*read)(lintra::Object* target, TweenValue& value);
    TweenAccess (*write)(lintra::Object* target, const TweenValue& value);
};

// A second registration under a name replaces the first. The name must outlive the program.
void RegisterTweenProperty(const TweenProperty& property);
// Null for a name nobody registered.
const TweenProperty* FindTweenProperty(std::string_view name);
} // namespace Kits
