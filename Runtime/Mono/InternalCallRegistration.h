#pragma once

// The seam through which the scripting API and the modules enter their internal calls before
// the runtime starts: each registers one function, run in order by CreateRootScriptingDomain.
using InternalCallRegistrationFunction = void (*)();

void AddInternalCallRegistration(InternalCallRegistrationFunction function);
// Runs every registered function once, in the order added.
void RunInternalCallRegistrations();
