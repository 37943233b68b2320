#pragma once

#include <string>

// A fresh directory under the system's temporary folder for one test, removed with
// everything in it when the object goes away.
class TemporaryDirectory
{
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& Path() const { return m_Path; }
    // Path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return m_Path + "/" + relative; }

    // Writes a file of the given bytes (relative to the directory); creates no folders.
    void WriteFile(const std::string& relative, const std::string& contents) const;

private:
    std::string m_Path;
};

// Ends a death test's child at once (no static destruction, no handlers at exit), after removing
// the temporary directories this process still holds.
[[noreturn]] void ExitRemovingTemporaryDirectories(int status);
