#pragma once

#include <string>

// The process-wide copy buffer behind the scripting API's system copy buffer; it never
// reaches the platform's pasteboard.
std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
