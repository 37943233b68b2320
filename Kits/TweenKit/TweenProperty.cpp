#include "Kits/TweenKit/TweenProperty.h"

#include <deque>

namespace Kits
{
namespace
{
// Few names, registered at start-up; looked up when a tween is made, never per frame. A deque,
// so running tweens keep their property while later ones are registered.
std::deque<TweenProperty>& Properties()
{
    static std::deque<TweenProperty> s_Properties;
    return s_Properties;
}
} // namespace

void RegisterTweenProperty(const TweenProperty& property)
{
    for (TweenProperty& known : Properties())
    {
        if (std::string_view(known.name) == property.name)
        {
            known = property;
            return;
        }
    }
    Properties().push_back(property);
}

const TweenProperty* FindTweenProperty(std::string_view name)
{
    for (const TweenProperty& known : Properties())
    {
        if (name == known.name)
            return &known;
    }
    return nullptr;
}
} // namespace Kits
