#include "Game/Shell/AwsDatasetVersion.h"

#include "Kits/Lintra/LintraRegistration.h"

#include <cctype>

namespace Game
{
static const lintra::ClassDefinition& s_AwsDatasetVersion = lintra::DefineValueType<AwsDatasetVersion>(
    "Assembly-CSharp.dll", "", "AwsDatasetVersion", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

namespace
{
constexpr AwsDatasetVersion kVersions[] = {AwsDatasetVersion::Simple, AwsDatasetVersion::Dev, AwsDatasetVersion::Production};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
} // namespace

const char* AwsDatasetVersionName(AwsDatasetVersion version)
{
    switch (version)
    {
    case AwsDatasetVersion::Simple:
        return "Simple";
    case AwsDatasetVersion::Dev:
        return "Dev";
    case AwsDatasetVersion::Production:
        return "Production";
    }
    return "Production";
}

std::optional<AwsDatasetVersion> ParseAwsDatasetVersion(std::string_view name)
{
    for (AwsDatasetVersion version : kVersions)
    {
        if (SameIgnoringCase(name, AwsDatasetVersionName(version)))
            return version;
    }
    return std::nullopt;
}
} // namespace Game
