#pragma once

// A member of a static library joins the link only when something refers to one of its symbols,
// and the class registrations it holds run only if it joins. Each library's registration names
// one symbol of every registering file here. Each is stored to a volatile, which no optimizer may
// drop: an unread array of the same pointers was dropped by an optimizing build, and with it
// every file that only the array named.
namespace lintra
{
template <class Symbol>
inline Symbol volatile g_KeptSymbol{};

template <class... Symbols>
void KeepLinked(Symbols... symbols)
{
    ((g_KeptSymbol<Symbols> = symbols), ...);
}
} // namespace lintra
