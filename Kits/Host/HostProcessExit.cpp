#include "Kits/Host/HostProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void ExitWithStatus(int status)
{
    std::fflush(nullptr);
    std::exit(status);
}

HostExitFunction g_ExitFunction = ExitWithStatus;
}

void SetHostExitFunction(HostExitFunction function)
{
    g_ExitFunction = function != nullptr ? function : ExitWithStatus;
}

HostExitFunction GetHostExitFunction()
{
    return g_ExitFunction;
}

bool IsHostExitFunctionInstalled()
{
    return g_ExitFunction != ExitWithStatus;
}

void HostExitProcess(int status)
{
    g_ExitFunction(status);
}
