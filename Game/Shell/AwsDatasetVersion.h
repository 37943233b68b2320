#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Which dataset list the classification client reads; saved by the enumerator's name.
namespace Game
{
enum class AwsDatasetVersion : int32_t
{
    Simple = 0,
    Dev = 1,
    Production = 2,
};

const char* AwsDatasetVersionName(AwsDatasetVersion version);
// The enumerator of a name in any letter case; none for any other text.
std::optional<AwsDatasetVersion> ParseAwsDatasetVersion(std::string_view name);
} // namespace Game
