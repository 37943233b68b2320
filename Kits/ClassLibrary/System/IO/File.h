#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// System.IO.File: whole files by path, and the exceptions its members raise. A null path
// raises System.ArgumentNullException, an empty one System.ArgumentException.
namespace System::IO
{
struct IOException : SystemException
{
    LINTRA_OBJECT(IOException, SystemException)
};
struct FileNotFoundException : IOException
{
    LINTRA_OBJECT(FileNotFoundException, IOException)
};

struct File : Object
{
    LINTRA_OBJECT(File, Object)

    // False for a folder, a missing file and a null or empty path; never raises.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, Exists, String* path)
    // A missing file raises FileNotFoundException, one that cannot be read IOException.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::ArrayOf<uint8_t>*, ReadAllBytes, String* path)
    // Creates or replaces the file. The bytes go to a new file beside it that then takes the
    // file's name, so that a program stopped at any moment leaves the old file or the new one
    // whole, never a part; a failure raises IOException and leaves the old file as it was.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, WriteAllBytes, String* path, lintra::ArrayOf<uint8_t>* bytes)
    // Nothing happens when the file does not exist; a file that cannot be removed raises IOException.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Delete, String* path)
};
} // namespace System::IO
