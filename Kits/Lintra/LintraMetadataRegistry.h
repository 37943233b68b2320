#pragma once

#include <mutex>

// Inside the runtime: the lock of the metadata and the linking of registered classes.
namespace lintra
{
std::recursive_mutex& MetadataMutex();
// Links every definition recorded so far; definitions recorded later link at once.
void LinkRegisteredClasses();
} // namespace lintra
