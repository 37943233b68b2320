#include "Runtime/Player/PlayerInitEngine.h"

#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& managedFolder)
{
    (void)managedFolder; // read by the script runtime's start, which is still to come
    if (!IsRegularFile(JoinPath(dataFolder, "mainData")))
    {
        ConsolePrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    // Every relative path of the file layer now means a file of the data folder.
    SetBaseDirectory(dataFolder);
    return true;
}
