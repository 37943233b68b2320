#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

TemporaryDirectory::TemporaryDirectory()
{
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/kesto-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
    else
        m_Path = pattern;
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
} // namespace

TemporaryDirectory::~TemporaryDirectory()
{
    if (m_Path.empty())
        return;
    std::error_code ignored;
    RestoreAccess(m_Path);
    std::filesystem::remove_all(m_Path, ignored);
}

void TemporaryDirectory::WriteFile(const std::string& relative, const std::string& contents) const
{
    std::ofstream out(*this / relative, std::ios::binary);
    out << contents;
    if (!out)
        ADD_FAILURE() << "could not write " << relative;
}
