#pragma once

#include <string>
#include <vector>

namespace lintra
{
struct ClassInfo;
struct ProbedMethods;
} // namespace lintra

// The check the runtime runs on every script class it links: a method the class declares
// under the name of an engine message (a fixed script method or a message of the message
// table) but leaves out of its registration would silently never be called, so each one is
// logged as an error naming the class and the method.

// The declared engine-message methods of the class that it does not register.
std::vector<std::string> FindUnregisteredMessageMethods(const lintra::ClassInfo& klass,
                                                        const lintra::ProbedMethods& declared);
// Logs one error per method FindUnregisteredMessageMethods names.
void ReportUnregisteredMessageMethods(const lintra::ClassInfo& klass, const lintra::ProbedMethods& declared);
// Makes the runtime run the check on every class it links from now on.
void InstallScriptRegistrationCheck();
