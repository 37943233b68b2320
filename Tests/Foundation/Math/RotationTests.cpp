#include "Runtime/Foundation/Math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// q and -q are the same rotation.
bool SameRotation(const Quaternionf& a, const Quaternionf& b, float tolerance = 1e-5f)
{
    return std::fabs(std::fabs(Dot(a, b)) - 1.0f) < tolerance;
}
}

TEST(Rotation, QuaternionMatrixRoundTrip)
{
    const Quaternionf rotations[] = {
        Quaternionf(),
        Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)),
        Normalize(Quaternionf(0.9f, 0.1f, -0.2f, 0.05f)),  // trace below 0, x largest
        Normalize(Quaternionf(0.1f, 0.95f, 0.2f, -0.05f)), // y largest
        Normalize(Quaternionf(-0.1f, 0.2f, 0.97f, 0.0f)),  // z largest, half turn
    };
    for (const Quaternionf& q : rotations)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        Quaternionf back;
        Matrix3x3ToQuaternion(m, back);
        EXPECT_TRUE(SameRotation(q, back));
        EXPECT_NEAR(Magnitude(back), 1.0f, 1e-6f);

        const Vector3f v(0.3f, -1.0f, 2.0f);
        EXPECT_TRUE(CompareApproximately(m.MultiplyVector3(v), RotateVectorByQuat(q, v), 1e-5f));
    }
}

TEST(Rotation, EulerOrderIsZThenXThenY)
{
    const Vector3f euler(0.3f, 0.5f, 0.7f);
    const Quaternionf expected = AxisAngleToQuaternion(Vector3f::yAxis, 0.5f) * AxisAngleToQuaternion(Vector3f::xAxis, 0.3f) *
                                 AxisAngleToQuaternion(Vector3f::zAxis, 0.7f);
    EXPECT_TRUE(SameRotation(QuaternionFromEuler(euler), expected));
}

TEST(Rotation, MatrixToEulerWrapsIntoZeroToTwoPi)
{
    Vector3f euler;
    EXPECT_TRUE(Matrix3x3ToEuler(Matrix3x3f(), euler));
    EXPECT_EQ(euler, Vector3f::zero);

    Matrix3x3f m;
    m.SetAxisAngle(Vector3f::yAxis, -0.5f);
    EXPECT_TRUE(Matrix3x3ToEuler(m, euler));
    EXPECT_NEAR(euler.y, kTwoPI - 0.5f, 1e-5f);
    EXPECT_NEAR(euler.x, 0.0f, 1e-6f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-6f);
}

TEST(Rotation, EulerGimbalBranches)
{
    // Looking straight down (x = +90 degrees) and straight up (x = 270 degrees).
    struct Case
    {
        float pitch;
        float expectedX;
    };
    const Case cases[] = {{kPI * 0.5f, kPI * 0.5f}, {-kPI * 0.5f, 4.712389f}};
    for (const Case& c : cases)
    {
        const Quaternionf q = QuaternionFromEuler(Vector3f(c.pitch, 0.4f, 0.0f));
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        Vector3f euler;
        EXPECT_FALSE(Matrix3x3ToEuler(m, euler));
        EXPECT_NEAR(euler.x, c.expectedX, 1e-5f);
        EXPECT_EQ(euler.z, 0.0f);
        EXPECT_TRUE(SameRotation(QuaternionFromEuler(euler), q, 1e-4f));
    }
}

TEST(Rotation, EulerRoundTripDescribesTheSameRotation)
{
    const Vector3f angles[] = {{0.1f, 0.2f, 0.3f}, {-1.0f, 2.5f, -3.0f}, {1.2f, -0.3f, 6.0f}, {0.0f, 3.1f, 0.0f}};
    for (const Vector3f& e : angles)
    {
        const Quaternionf q = QuaternionFromEuler(e);
        const Vector3f back = QuaternionToEuler(q);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(back[i], -0.0001f);
            EXPECT_LT(back[i], kTwoPI);
        }
        EXPECT_TRUE(SameRotation(QuaternionFromEuler(back), q, 1e-5f));
    }
}

TEST(Rotation, LookRotation)
{
    Quaternionf q;
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(0, 0, 5), Vector3f::yAxis, q));
    EXPECT_TRUE(SameRotation(q, Quaternionf()));

    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f::yAxis, q));
    EXPECT_TRUE(CompareApproximately(RotateVectorByQuat(q, Vector3f::zAxis), Vector3f::xAxis));
    EXPECT_TRUE(CompareApproximately(RotateVectorByQuat(q, Vector3f::yAxis), Vector3f::yAxis));

    Matrix3x3f m;
    m.SetScale(Vector3f(7, 7, 7));
    EXPECT_FALSE(LookRotationToMatrix3x3(Vector3f(0, 2, 0), Vector3f::yAxis, m));
    EXPECT_TRUE(CompareApproximately(m, Matrix3x3f(), 1e-9f));
    m.SetScale(Vector3f(7, 7, 7));
    EXPECT_FALSE(LookRotationToMatrix3x3(Vector3f::zero, Vector3f::yAxis, m));
    EXPECT_TRUE(CompareApproximately(m, Matrix3x3f(), 1e-9f));
    q = Quaternionf(1, 2, 3, 4);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 2, 0), Vector3f::yAxis, q));
}

TEST(Rotation, SlerpQuaternion)
{
    const Quaternionf a;
    const Quaternionf b = AxisAngleToQuaternion(Vector3f::yAxis, 2.0f);
    const Quaternionf half = SlerpQuaternion(a, b, 0.5f);
    EXPECT_TRUE(SameRotation(half, AxisAngleToQuaternion(Vector3f::yAxis, 1.0f)));

    // The shorter arc: -b is the same rotation.
    EXPECT_TRUE(SameRotation(SlerpQuaternion(a, -b, 0.5f), half));

    const Quaternionf q = Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
    const Quaternionf same = SlerpQuaternion(q, -q, 0.5f);
    EXPECT_TRUE(CompareApproximately(same, q));

    // Above the 0.95 threshold the result is the normalised linear interpolation.
    const Quaternionf c = AxisAngleToQuaternion(Vector3f::xAxis, 0.5f);
    ASSERT_GE(Dot(a, c), 0.95f);
    EXPECT_TRUE(CompareApproximately(SlerpQuaternion(a, c, 0.25f), Normalize(a + (c - a) * 0.25f), 1e-7f));

    EXPECT_NEAR(AngularDistance(a, b), 2.0f, 1e-5f);
    EXPECT_NEAR(AngularDistance(a, -b), 2.0f, 1e-5f);
}
