#pragma once

// The engine as script tests need it: every class registered, the message tables built, and a
// script manager over "KestoEngine.dll" and "Assembly-CSharp.dll" whose common-class table is
// filled. Safe to call before every test; work already done is not repeated.
void EnsureScriptManagerOverTestAssemblies();
