#pragma once
// The script runtime as benchmarks of managed code need it: every internal call entered, the root
// domain, the message tables, the game-object lists and a script manager over the given
// assemblies. Callers register their own kits first; the first call starts it, later ones do
// nothing.
#include <initializer_list>

void StartBenchScriptEngine(std::initializer_list<const char*> assemblies = {"KestoEngine.dll", "Assembly-CSharp.dll"});
