#pragma once

#include "Runtime/Player/AsyncOperation.h"

#include <cstdint>

class AssetBundle;

// The operation behind a script's AssetBundleCreateRequest: the bundle it made, kept by instance
// ID, and whether the bundle's compatibility is checked (true unless a script turns it off).
// Bundles open synchronously, so the operation is done from the start.
class AssetBundleCreateRequest : public AsyncOperation
{
public:
    explicit AssetBundleCreateRequest(int32_t bundleInstanceID = 0) : m_AssetBundle(bundleInstanceID) {}

    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }
    void Perform() override {}
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() const override { return false; }
    bool MustCompleteNextFrame() const override { return false; }

    // Null when the bundle is gone.
    AssetBundle* GetAssetBundle() const;
    void SetAssetBundle(int32_t instanceID) { m_AssetBundle = instanceID; }
    bool GetCheckCompatibility() const { return m_CheckCompatibility; }
    void DisableCompatibilityChecks() { m_CheckCompatibility = false; }

private:
    int32_t m_AssetBundle;
    bool m_CheckCompatibility = true;
};
