#pragma once

// The file name the sample application keeps its asset bundle under, beside its data.
namespace Sample
{
constexpr const char* kSampleBundleFileName = "Crate.kesto3d";
} // namespace Sample
