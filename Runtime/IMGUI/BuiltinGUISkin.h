#pragma once

class Object;

// The built-in skin "GameSkin/GameSkin.guiskin" (a script object of the default resources):
// loaded on first request, afterwards found by the instance ID kept then. Null, with one error,
// when the resources lack it; the caller reads its managed object.
Object* GetBuiltinGUISkin();
// Forgets the skin found and whether its absence was reported (tests that run without it).
void ForgetBuiltinGUISkin();
