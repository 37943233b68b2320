#pragma once

class b2Body;
class b2Joint;

// The rest angle between the bodies of a hinge or slider. It survives a destroy-and-create that
// does not forget, so disabling and enabling keeps the rest pose.
class JointReferenceAngle2D
{
public:
    // Before the library joint goes: keep its angle, or drop a kept one when forgetting.
    void Keep(const b2Joint* joint, bool forget);
    // The kept angle, else body B's angle less body A's.
    float Get(const b2Body& bodyA, const b2Body& bodyB) const;
    bool IsKept() const { return m_Kept; }

private:
    bool m_Kept = false;
    float m_Angle = 0.0f;
};
