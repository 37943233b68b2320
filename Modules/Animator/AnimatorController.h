#pragma once
// The authored controller asset: its constant (layers, state machines, blend trees, parameters)
// in its own chained allocator, the names behind the constant's IDs and the clips the constant's
// leaves play. Awakened, it builds its clip bindings once; a change of one of its clips is passed
// to its users as "OnDidModifyAnimatorController".

#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/RuntimeAnimatorController.h"

class AnimatorController : public RuntimeAnimatorController
{
public:
    using Base = RuntimeAnimatorController;
    static constexpr int32_t kClassID = 91;
    static constexpr int32_t kBaseClassID = 93;
    static constexpr const char* kClassName = "AnimatorController";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;

    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorController() override;

    int32_t GetClassID() const override { return kClassID; }
    // Builds the clip bindings the first time a constant exists; later awakenings do nothing.
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // Null before the asset is read, and for a constant refused after reading.
    const kinetra::ControllerConstant* GetControllerConstant() override;
    // Null before awake or without a constant.
    ControllerClipBindings* GetClipBindingSet() override { return m_ClipBindings; }
    AnimationClipList GetAnimationClipList() override { return m_AnimationClips; }
    // "" for an ID the table lacks.
    std::string NameForID(uint32_t id) override { return FindNameInTable(m_TOS, id); }
    AnimationClipList GetLinkedClips() override { return GetAnimationClipList(); }

    AnimationClipList& GetAnimationClips() { return m_AnimationClips; }
    NameTable& GetNameTable() { return m_TOS; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    void SetControllerSize(uint32_t size) { m_ControllerSize = size; }
    // The constant as held, refused or not.
    kinetra::ControllerConstant* GetHeldControllerConstant() const { return m_Controller; }
    // A constant built in this controller's allocator (the data tool builds controllers this way).
    void SetControllerConstant(kinetra::ControllerConstant* constant)
    {
        m_Controller = constant;
        m_ConstantRefused = false;
    }
    kinetra::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);

    AnimationClipList m_AnimationClips;
    kinetra::memory::ChainedAllocator m_Allocator{kinetra::memory::ChainedAllocator::kDefaultBlockSize};
    kinetra::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    ControllerClipBindings* m_ClipBindings = nullptr;
    NameTable m_TOS;
    // The constant failed its check after reading: animators stay unbound.
    bool m_ConstantRefused = false;
};
