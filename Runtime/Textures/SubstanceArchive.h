#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// A procedural-texture package kept as an asset: the package bytes and, per prototype name,
// linked binaries that materials of that prototype share. Its class start-up creates the
// procedural texture system and its clean-up deletes it.
class SubstanceArchive : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 184;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "SubstanceArchive";
    static constexpr bool kIsAbstract = false;

    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    static void RegisterClassCallbacks();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        if constexpr (TransferFunction::kIsRemapping)
            return;
        else
        {
            transfer.Transfer(m_PackageData, "m_PackageData");
            transfer.Align();
            transfer.Align();
        }
    }

    const uint8_t* GetPackageData() const { return m_PackageData.data(); }
    int32_t GetPackageSize() const { return static_cast<int32_t>(m_PackageData.size()); }
    void SetPackageData(std::vector<uint8_t> bytes) { m_PackageData = std::move(bytes); }

    bool HasLinkedBinaryData(const std::string& prototypeName) const;
    const uint8_t* GetLinkedBinaryData(const std::string& prototypeName) const;
    // The stored binary keeps its size, so a handle is made from all of it.
    size_t GetLinkedBinarySize(const std::string& prototypeName) const;
    // Stores a copy; false (with a warning) when one is already stored under the name.
    bool SaveLinkedBinaryData(const std::string& prototypeName, const void* data, size_t size);

    // The state of one link call.
    bool IsPushed() const { return m_Pushed; }
    void SetPushed(bool pushed) { m_Pushed = pushed; }
    bool IsPrototypePushed(const std::string& name) const { return m_PushedPrototypes.count(name) != 0; }
    void AddPushedPrototype(const std::string& name) { m_PushedPrototypes.insert(name); }
    void ClearPushState()
    {
        m_Pushed = false;
        m_PushedPrototypes.clear();
    }

private:
    struct StoredBinary
    {
        uint8_t* data = nullptr;
        size_t size = 0;
    };

    std::vector<uint8_t> m_PackageData;
    bool m_Pushed = false;
    std::set<std::string> m_PushedPrototypes;
    std::map<std::string, StoredBinary> m_LinkedBinaries;
};
