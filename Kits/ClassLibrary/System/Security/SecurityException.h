#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

// System.Security.SecurityException: what a refused access raises (a download without a
// policy that allows reading it).
namespace System::Security
{
struct SecurityException : SystemException
{
    LINTRA_OBJECT(SecurityException, SystemException)
};

// Links this file's registration into the program (see RegisterClassLibrary).
void LinkSecurityException();
} // namespace System::Security
