#pragma once

namespace KestoEngine
{
// Names one symbol of every translation unit of the managed engine API that registers classes,
// so that the linker keeps them all ("KestoEngine.dll"). Called by the domain start before the
// runtime links its classes.
void RegisterScriptingAPI();
} // namespace KestoEngine
