#pragma once
// An asset class of test and tool builds only, standing in for the engine classes whose
// serialization has not landed: a transform-like set of fields, a list and references. It
// takes class ID 7, which no engine class uses.
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <string>
#include <vector>

class SampleAsset : public EditorExtension
{
public:
    using Base = EditorExtension;
    static constexpr int32_t kClassID = 7;
    static constexpr int32_t kBaseClassID = EditorExtension::kClassID;
    static constexpr const char* kClassName = "SampleAsset";
    static constexpr bool kIsAbstract = false;

    SampleAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }

    void Awaken(AwakeMode mode) override
    {
        ++m_AwakeCount;
        m_LastAwakeMode = mode;
    }

    void AwakeOnLoadingThread() override
    {
        ++m_LoadingThreadAwakeCount;
        if (s_LoadingThreadAwakeHook != nullptr)
            s_LoadingThreadAwakeHook(*this);
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_LocalPosition, "m_LocalPosition");
        transfer.Transfer(m_LocalRotation, "m_LocalRotation");
        transfer.Transfer(m_LocalScale, "m_LocalScale");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Father, "m_Father");
        transfer.Transfer(m_Children, "m_Children");
    }

    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void VirtualTransferRead(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void VirtualTransferRemap(PPtrRemapper& transfer) override { Transfer(transfer); }
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override { TransferObjectTypeTree(*this, builder); }

    // Adds the class to the registry once the registry exists; later calls change nothing.
    static void Register() { ClassRegistration<SampleAsset>::RegisterClassInfo(); }

    std::string m_Name;
    Vector3f m_LocalPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_LocalRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f m_LocalScale{1.0f, 1.0f, 1.0f};
    std::vector<int32_t> m_Values;
    PPtr<Object> m_Father;
    std::vector<PPtr<Object>> m_Children;

    // Not serialized: what the tests watch.
    int m_AwakeCount = 0;
    AwakeMode m_LastAwakeMode = AwakeMode::CreatedFromCode;
    int m_LoadingThreadAwakeCount = 0;
    Object* m_ResolvedFather = nullptr;
    // Runs inside every loading-thread awake, on the loading thread.
    static inline void (*s_LoadingThreadAwakeHook)(SampleAsset&) = nullptr;
};
