#pragma once

#include "Modules/Physics/JointValues.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/Rigidbody.h"

#include "Kits/PhysicsKit/NxJoint.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <limits>

class NxActor;
class Transform;

// Binds the Rigidbody of its game object to a connected Rigidbody, or to the world without one,
// through one kit joint that it owns. The base holds what every joint kind shares and decides
// when the kit joint is made, reloaded and released; the concrete kinds fill their kit
// description. Main thread only.
class Joint : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 57;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Joint";
    static constexpr bool kIsAbstract = true;

    // ApplyAnchorsAndAxes flags.
    static constexpr int32_t kAxes = 1;
    static constexpr int32_t kAnchors = 2;
    static constexpr float kLargestFloat = 3.4028235e38f;

    Joint(MemoryLabel label, ObjectCreationMode mode);
    ~Joint() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int32_t mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        TransferFirstGroup(transfer, true);
        TransferSecondGroup(transfer);
    }

    static void RegisterClassCallbacks();

    Vector3f GetAxis() const { return m_Axis; }
    void SetAxis(const Vector3f& axis);
    Vector3f GetAnchor() const { return m_Anchor; }
    void SetAnchor(const Vector3f& anchor);
    Vector3f GetConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(const Vector3f& anchor);
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    bool GetEnableCollision() const { return m_EnableCollision; }
    virtual void SetEnableCollision(bool enable) { m_EnableCollision = enable; }
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force) { m_BreakForce = force; }
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    void SetConnectedBody(PPtr<Rigidbody> body) { m_ConnectedBody = body; }

    NxJoint* GetKitJoint() const { return m_Joint; }

    // World anchor, axis and normal of the joint frame.
    virtual void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    // Builds the kind's description and makes or reloads the kit joint.
    virtual void Create() {}
    // Re-applies the frames (kAxes, kAnchors) to a live kit joint.
    virtual void ApplyAnchorsAndAxes(int32_t flags) { (void)flags; }

    // The shared description fields, with the own body's actor in `slot` (0 or 1). False, with a
    // warning naming the game object, when the game object has no Rigidbody.
    bool SetupJointDesc(NxJointDesc& desc, int32_t slot);
    void SetupAnchorsAndAxes(NxJointDesc& desc, int32_t flags);
    // The connected anchor in world space; auto-configured, it is written back first.
    Vector3f GetConnectedWorldAnchor(bool autoConfigure);
    void ReleaseJoint();

    // The joint's body or its connected body changed actors.
    bool UsesBody(Rigidbody& body);
    bool UsesActor(const NxActor& actor) const;

protected:
    template <class TransferFunction>
    void TransferFirstGroup(TransferFunction& transfer, bool withAxis)
    {
        transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
        transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
        if (withAxis)
            transfer.Transfer(m_Axis, "m_Axis", 0x800);
        transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", 0x800);
        transfer.Align();
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0x800);
    }

    template <class TransferFunction>
    void TransferSecondGroup(TransferFunction& transfer)
    {
        transfer.Transfer(m_BreakForce, "m_BreakForce", 0x800);
        transfer.Transfer(m_BreakTorque, "m_BreakTorque", 0x800);
        transfer.Transfer(m_EnableCollision, "m_EnableCollision", 0x800);
        transfer.Align();
    }

    // Step 2 of every kind's creation: a simulating kit joint fills the description.
    template <class Desc>
    void SaveLiveJoint(Desc& desc)
    {
        if (m_Joint != nullptr && m_Joint->getState() == NX_JS_SIMULATING)
            m_Joint->saveToDesc(desc);
    }

    // The last step of every kind's creation: the shared fields, then reload or create.
    template <class Desc>
    void FinishCreate(Desc& desc)
    {
        if (!SetupJointDesc(desc, 0))
            return;
        LoadOrCreate(desc);
    }

    template <class Desc>
    void LoadOrCreate(Desc& desc)
    {
        if (m_Joint != nullptr)
            m_Joint->loadFromDesc(desc);
        else
            CreateKitJoint(desc);
    }

    void CreateKitJoint(const NxJointDesc& desc);

    // The common shape of re-applying frames; `after` mends the description before it loads.
    template <class Desc, class Mend>
    void ApplyFrames(int32_t flags, Mend after)
    {
        if (!IsLive())
            return;
        Desc desc;
        m_Joint->saveToDesc(desc);
        SetupAnchorsAndAxes(desc, flags);
        after(desc);
        m_Joint->loadFromDesc(desc);
    }

    // The common shape of updating the collision flag of a live joint.
    template <class Desc, class Mend>
    void ApplyEnableCollision(bool enable, Mend after)
    {
        if (m_Joint != nullptr)
        {
            Desc desc;
            m_Joint->saveToDesc(desc);
            if (enable)
                desc.jointFlags |= NX_JF_COLLISION_ENABLED;
            else
                desc.jointFlags &= ~uint32_t{NX_JF_COLLISION_ENABLED};
            after(desc);
            m_Joint->loadFromDesc(desc);
        }
        m_EnableCollision = enable;
    }

    PPtr<Rigidbody>& ConnectedBodyField() { return m_ConnectedBody; }
    bool IsLive();
    Transform* GetOwnTransform();
    Transform* GetConnectedTransform();
    // The first Rigidbody on the game object.
    Rigidbody* GetOwnBody();

    Vector3f m_Axis = Vector3f(1.0f, 0.0f, 0.0f);

private:
    NxActor* PrepareBodyActor(Rigidbody& body);
    void List();

    NxJoint* m_Joint = nullptr;
    // What the kit joint's user data points at; a break clears m_Joint through it.
    JointBreakLink m_BreakLink;
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_FramesSet = false;
    bool m_Creating = false;
    // In the list of live joints the bodies look through.
    bool m_Listed = false;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();
    bool m_EnableCollision = false;
    PPtr<Rigidbody> m_ConnectedBody;

    friend void RecreateJointsOnBody(Rigidbody& body);
    friend void ForgetAllKitJoints();
// The main scene goes with its kit joints: every engine joint lets go of its own.
void ForgetAllKitJoints();
};

// Kit joints die with their actors: the Rigidbody tells its joints before releasing an actor and
// after making one, so no engine joint keeps a released kit joint and each is made anew.
void ReleaseJointsOnActor(const NxActor& actor);
void RecreateJointsOnBody(Rigidbody& body);
// The main scene goes with its kit joints: every engine joint lets go of its own.
void ForgetAllKitJoints();

// The normal made perpendicular to the unit axis; a normal too short gives any perpendicular.
void OrthonormalizeJointAxes(Vector3f& axis, Vector3f& normal);
