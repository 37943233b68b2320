#pragma once

// Calls a hook a higher layer may have left empty; an empty hook is a step that does nothing.
template <class Function, class... Arguments>
void RunHook(Function hook, Arguments... arguments)
{
    if (hook != nullptr)
        hook(arguments...);
}
