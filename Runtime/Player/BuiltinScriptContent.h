#pragma once

// The built-in resources' script assets (the skin's, the dialogs'): each names the engine
// class of its row's name in the engine's assembly, so the objects that use it find their class.
void InstallBuiltinScriptContent();
