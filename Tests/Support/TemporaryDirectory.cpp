#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace
{
void RemoveFolder(const std::string& path);

// A death test's child ends with exit() inside the test, so the directories it made never see
// their destructors: the ones this process made and still holds go at its exit. A forked child
// shares its parent's objects and paths and must leave them alone, hence the owner's process ID.
class LiveDirectories
{
public:
    void Add(const std::string& path)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_RemovalAtExitInstalled)
        {
            std::atexit([] { Get().RemoveAllOfThisProcess(); });
            m_RemovalAtExitInstalled = true;
        }
        m_Entries.push_back({path, getpid()});
    }
    void Remove(const std::string& path)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto found = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.path == path; });
        if (found != m_Entries.end())
            m_Entries.erase(found);
    }
    static LiveDirectories& Get()
    {
        // Never destroyed: the removal at exit may run after static destructors.
        static LiveDirectories* directories = new LiveDirectories();
        return *directories;
    }

    void RemoveAllOfThisProcess()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (const Entry& entry : m_Entries)
        {
            if (entry.owner == getpid())
                RemoveFolder(entry.path);
        }
        m_Entries.clear();
    }

private:
    struct Entry
    {
        std::string path;
        pid_t owner;
    };
    std::mutex m_Lock;
    std::vector<Entry> m_Entries;
    bool m_RemovalAtExitInstalled = false;
};
} // namespace

TemporaryDirectory::TemporaryDirectory()
{
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/kesto-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
    {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return;
    }
    m_Path = pattern;
    LiveDirectories::Get().Add(m_Path);
}

namespace
{
// Gives back permissions a test took away, which would stop the removal.
void RestoreAccess(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            RestoreAccess(entry.path());
    }
}

void RemoveFolder(const std::string& path)
{
    std::error_code ignored;
    RestoreAccess(path);
    std::filesystem::remove_all(path, ignored);
}
} // namespace

TemporaryDirectory::~TemporaryDirectory()
{
    if (m_Path.empty())
        return;
    LiveDirectories::Get().Remove(m_Path);
    RemoveFolder(m_Path);
}

void TemporaryDirectory::WriteFile(const std::string& relative, const std::string& contents) const
{
    std::ofstream out(*this / relative, std::ios::binary);
    out << contents;
    if (!out)
        ADD_FAILURE() << "could not write " << relative;
}

void ExitRemovingTemporaryDirectories(int status)
{
    LiveDirectories::Get().RemoveAllOfThisProcess();
    std::_Exit(status);
}
