#pragma once

// A managed call can reach the engine before the global managers are loaded (a static
// constructor, a script a tool runs): it then gets the manager as null, with an error naming
// the call and the missing manager, and answers a neutral value instead of touching null.

void ReportMissingManager(const char* managerName, const char* call);

template <class Manager>
Manager* ManagerForCall(Manager* manager, const char* managerName, const char* call)
{
    if (manager == nullptr)
        ReportMissingManager(managerName, call);
    return manager;
}
