#pragma once

// Lets the loading thread run managed code: objects with script fields are read on it, and
// reading a script component makes its managed instance there. Installed with the bindings.
void RegisterLoadingThreadAttachment();
