#pragma once

#include <string>

// Application.OpenURL: asks the application to open the address with the system. A text that
// is not a well-formed URL (empty, no scheme, spaces or other characters a URL cannot hold)
// opens nothing.
void OpenURL(const std::string& url);
