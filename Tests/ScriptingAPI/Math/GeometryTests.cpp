#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace GeometryTests
{
using namespace KestoEngine;
using KestoEngine::Ray;
using scriptmath::RaisedBy;
using scriptmath::Text;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Matrix4x4 FromRows(std::initializer_list<float> rows)
{
    Matrix4x4 m;
    int32_t i = 0;
    for (float value : rows)
    {
        m.set_Item(i / 4, i % 4, value);
        ++i;
    }
    return m;
}

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-5f)
{
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.get_Item(i), expected.get_Item(i), tolerance) << "index " << i;
}

Matrix4x4 FromNative(const Matrix4x4f& m)
{
    Matrix4x4 result;
    std::memcpy(result.Data(), m.m_Data, sizeof(result));
    return result;
}

TEST(ScriptMathRect, ContainmentLeavesTheMaximumEdgesOutside)
{
    const Rect r(0, 0, 10, 10);
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{10, 5}, false}, {{5, 10}, false}, {{9.999f, 9.999f}, true}, {{-0.001f, 5}, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
        EXPECT_EQ(r.Contains(Vector3(c.point.x, c.point.y, 99.0f)), c.inside);
    }
    // An inverted width counts only with allowInverse, and then spans backwards from x.
    const Rect inverted(10, 0, -10, 10);
    EXPECT_FALSE(inverted.Contains(Vector3(5, 5, 0)));
    EXPECT_FALSE(inverted.Contains(Vector3(5, 5, 0), false));
    EXPECT_TRUE(inverted.Contains(Vector3(5, 5, 0), true));
    EXPECT_TRUE(inverted.Contains(Vector3(10, 5, 0), true));
    EXPECT_FALSE(inverted.Contains(Vector3(0, 5, 0), true));
    EXPECT_TRUE(Rect(0, 10, 10, -10).Contains(Vector3(5, 10, 0), true));
}

TEST(ScriptMathRect, PropertiesEqualityAndText)
{
    const Rect r = Rect::MinMaxRect(1, 2, 4, 6);
    EXPECT_EQ(r.get_width(), 3.0f);
    EXPECT_EQ(r.get_height(), 4.0f);
    EXPECT_EQ(r.get_xMax(), 4.0f);
    EXPECT_EQ(r.get_yMax(), 6.0f);
    EXPECT_EQ(r.get_center().x, 2.5f);
    EXPECT_EQ(r.get_center().y, 4.0f);
    EXPECT_EQ(Text(r.ToString()), "(x:1.00, y:2.00, width:3.00, height:4.00)");
    EXPECT_EQ(Text(Rect(0.125f, -0.005f, 1e3f, 2).ToString()), "(x:0.13, y:-0.01, width:1000.00, height:2.00)");

    // Exact comparison, no tolerance; NaN is unequal by == and equal by Equals.
    EXPECT_TRUE(r == Rect(1, 2, 3, 4));
    EXPECT_FALSE(r == Rect(1, 2, 3, 4.000001f));
    const Rect nan(kNaN, 0, 0, 0);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan.Equals(lintra::BoxValue(nan)));
    EXPECT_FALSE(r.Equals(lintra::BoxValue(Vector4(1, 2, 3, 4))));
    auto h = [](float v) { return std::bit_cast<int32_t>(v); };
    // Shifted left as 32-bit words, whose high bits fall off.
    auto shl = [](int32_t x, int n) { return static_cast<int32_t>(static_cast<uint32_t>(x) << n); };
    EXPECT_EQ(Rect(1, 2, 3, -4).GetHashCode(), h(1) ^ shl(h(3), 2) ^ (h(2) >> 2) ^ (h(-4) >> 1));
}

TEST(ScriptMathMatrix, IndicesAreColumnMajorAndChecked)
{
    Matrix4x4 m;
    for (int32_t i = 0; i < 16; ++i)
        m.set_Item(i, static_cast<float>(i));
    EXPECT_EQ(m.m12, 9.0f);
    EXPECT_EQ(m.get_Item(1, 2), 9.0f);
    EXPECT_EQ(m.m30, 3.0f);
    EXPECT_TRUE(m.GetColumn(1).ExactlyEquals(Vector4(4, 5, 6, 7)));
    EXPECT_TRUE(m.GetRow(1).ExactlyEquals(Vector4(1, 5, 9, 13)));
    m.SetRow(2, Vector4(-1, -2, -3, -4));
    EXPECT_EQ(m.m23, -4.0f);
    m.SetColumn(0, Vector4(7, 7, 7, 7));
    EXPECT_EQ(m.m20, 7.0f);
    // Only the combined index is checked: row 4 of column -1 is index 0.
    EXPECT_EQ(m.get_Item(4, -1), m.get_Item(0));

    const std::function<void()> refused[] = {
        [&] { m.get_Item(16); }, [&] { m.set_Item(-1, 0); }, [&] { m.get_Item(3, 3 + 1); },
        [&] { m.GetColumn(4); }, [&] { m.GetRow(-1); },      [&] { m.SetRow(4, Vector4()); },
    };
    for (const auto& body : refused)
    {
        const scriptmath::Raised raised = RaisedBy(body);
        EXPECT_EQ(raised.className, "System.IndexOutOfRangeException");
        EXPECT_EQ(raised.message, "Invalid matrix index!");
    }
}

TEST(ScriptMathMatrix, ProductsAndPointTransforms)
{
    const Matrix4x4 a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const Matrix4x4 b = FromRows({2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 1, 0, 0, 1});
    const Matrix4x4 product = a * b;
    Matrix4x4f na(a.Data());
    Matrix4x4f nb(b.Data());
    EXPECT_TRUE(product.Equals(lintra::BoxValue(FromNative(na * nb))));
    EXPECT_TRUE((a * Matrix4x4::get_identity()).Equals(lintra::BoxValue(a)));
    EXPECT_TRUE((a * Vector4(1, 0, 0, 1)).ExactlyEquals(Vector4(5, 13, 21, 29)));

    // The bottom row gives w = 2: MultiplyPoint halves the point, MultiplyPoint3x4 does not.
    Matrix4x4 m = Matrix4x4::get_identity();
    m.m03 = 1.0f;
    m.m33 = 2.0f;
    EXPECT_TRUE(m.MultiplyPoint(Vector3(3, 4, 5)).ExactlyEquals(Vector3(2, 2, 2.5f)));
    EXPECT_TRUE(m.MultiplyPoint3x4(Vector3(3, 4, 5)).ExactlyEquals(Vector3(4, 4, 5)));
    EXPECT_TRUE(m.MultiplyVector(Vector3(3, 4, 5)).ExactlyEquals(Vector3(3, 4, 5)));
    EXPECT_TRUE(Matrix4x4::Scale(Vector3(2, 3, 4)).MultiplyPoint(Vector3(1, 1, 1)).ExactlyEquals(Vector3(2, 3, 4)));
    EXPECT_TRUE(Matrix4x4::get_zero().Equals(lintra::BoxValue(Matrix4x4())));
}

TEST(ScriptMathMatrix, NativeInverseTransposeAndConstruction)
{
    const Matrix4x4 trs = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(2, 2, 2));
    Matrix4x4f native;
    native.SetTRS(Vector3f(1, 2, 3), QuaternionFromEuler(Vector3f(10, 20, 30) * 0.0174532924f), Vector3f(2, 2, 2));
    ExpectNear(trs, FromNative(native), 1e-6f);
    ExpectNear(trs * trs.get_inverse(), Matrix4x4::get_identity());
    Matrix4x4 set;
    set.SetTRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(2, 2, 2));
    EXPECT_TRUE(set.Equals(lintra::BoxValue(trs)));

    Matrix4x4 inverse;
    EXPECT_TRUE(Matrix4x4::Invert(trs, inverse));
    EXPECT_TRUE(inverse.Equals(lintra::BoxValue(Matrix4x4::Inverse(trs))));
    // A singular matrix: Invert says so, Inverse answers what the elimination left (zeros).
    const Matrix4x4 singular = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_FALSE(Matrix4x4::Invert(singular, inverse));
    EXPECT_TRUE(singular.get_inverse().Equals(lintra::BoxValue(Matrix4x4::get_zero())));

    const Matrix4x4 a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_TRUE(
        a.get_transpose().Equals(lintra::BoxValue(FromRows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}))));
    EXPECT_TRUE(Matrix4x4::Transpose(a).Equals(lintra::BoxValue(a.get_transpose())));

    Matrix4x4 nearIdentity = Matrix4x4::get_identity();
    EXPECT_TRUE(nearIdentity.get_isIdentity());
    nearIdentity.m13 = 9e-6f;
    EXPECT_TRUE(nearIdentity.get_isIdentity());
    nearIdentity.m13 = 2e-5f;
    EXPECT_FALSE(nearIdentity.get_isIdentity());

    Matrix4x4f ortho;
    ortho.SetOrtho(-1, 3, -2, 2, 0.1f, 100);
    EXPECT_TRUE(Matrix4x4::Ortho(-1, 3, -2, 2, 0.1f, 100).Equals(lintra::BoxValue(FromNative(ortho))));
    Matrix4x4f perspective;
    perspective.SetPerspective(60, 1.5f, 0.3f, 1000);
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000).Equals(lintra::BoxValue(FromNative(perspective))));
}

TEST(ScriptMathMatrix, EqualityHashAndText)
{
    const Matrix4x4 a = Matrix4x4::get_identity();
    Matrix4x4 b = a;
    b.m32 = 1e-6f;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Equals(lintra::BoxValue(b)));
    b.m32 = 1e-4f;
    EXPECT_TRUE(a != b);
    const int32_t h0 = a.GetColumn(0).GetHashCode();
    const int32_t h1 = a.GetColumn(1).GetHashCode();
    const int32_t h2 = a.GetColumn(2).GetHashCode();
    const int32_t h3 = a.GetColumn(3).GetHashCode();
    EXPECT_EQ(a.GetHashCode(), h0 ^ (h1 << 2) ^ (h2 >> 2) ^ (h3 >> 1));

    EXPECT_EQ(Text(a.ToString()), "1.00000\t0.00000\t0.00000\t0.00000\n"
                                  "0.00000\t1.00000\t0.00000\t0.00000\n"
                                  "0.00000\t0.00000\t1.00000\t0.00000\n"
                                  "0.00000\t0.00000\t0.00000\t1.00000\n");
    const Matrix4x4 rows = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16.5f});
    EXPECT_EQ(Text(rows.ToString(scriptmath::Managed("F1"))), "1.0\t2.0\t3.0\t4.0\n5.0\t6.0\t7.0\t8.0\n"
                                                              "9.0\t10.0\t11.0\t12.0\n13.0\t14.0\t15.0\t16.5\n");
}

TEST(ScriptMathBounds, SizesAndMinMaxWrites)
{
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_TRUE(b.get_extents().ExactlyEquals(Vector3(1, 2, 3)));
    EXPECT_TRUE(b.get_size().ExactlyEquals(Vector3(2, 4, 6)));
    EXPECT_TRUE(b.get_min().ExactlyEquals(Vector3(0, 0, 0)));
    EXPECT_TRUE(b.get_max().ExactlyEquals(Vector3(2, 4, 6)));
    // Writing min keeps max; past max the extents go negative.
    b.set_min(Vector3(4, 0, 0));
    EXPECT_TRUE(b.get_max().ExactlyEquals(Vector3(2, 4, 6)));
    EXPECT_EQ(b.get_extents().x, -1.0f);
    b.set_max(Vector3(10, 10, 10));
    EXPECT_TRUE(b.get_min().ExactlyEquals(Vector3(4, 0, 0)));
    b.set_size(Vector3(2, 2, 2));
    EXPECT_TRUE(b.get_extents().ExactlyEquals(Vector3(1, 1, 1)));

    Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    const Bounds before = box;
    box.Encapsulate(Vector3(0.5f, -1, 1));
    EXPECT_TRUE(box.Equals(lintra::BoxValue(before)));
    box.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(box.get_min().ExactlyEquals(Vector3(-1, -1, -1)));
    EXPECT_TRUE(box.get_max().ExactlyEquals(Vector3(3, 1, 1)));
    box.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(box.get_max().y, 5.5f);
    box.Expand(2.0f);
    EXPECT_EQ(box.get_max().x, 4.0f);
    box.Expand(Vector3(0, 0, 4));
    EXPECT_EQ(box.get_max().z, 4.0f);
}

TEST(ScriptMathBounds, IntersectionContainmentAndDistance)
{
    const Bounds unit(Vector3(0, 0, 0), Vector3(2, 2, 2));
    struct Case
    {
        Bounds other;
        bool intersects;
    };
    const Case cases[] = {
        {{Vector3(2, 0, 0), Vector3(2, 2, 2)}, true}, // sharing a face
        {{Vector3(2.01f, 0, 0), Vector3(2, 2, 2)}, false},
        {{Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f)}, true},
        {{Vector3(0, -3, 0), Vector3(2, 2, 2)}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(unit.Intersects(c.other), c.intersects);
        EXPECT_EQ(c.other.Intersects(unit), c.intersects);
    }
    EXPECT_TRUE(unit.Contains(Vector3(1, 1, 1))); // on a corner
    EXPECT_TRUE(unit.Contains(Vector3(0, 0, 0)));
    EXPECT_FALSE(unit.Contains(Vector3(1.001f, 0, 0)));
    EXPECT_EQ(unit.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
    EXPECT_EQ(unit.SqrDistance(Vector3(4, 5, 0)), 25.0f);

    float distance = -1.0f;
    EXPECT_TRUE(unit.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3(1, 0, 0)), distance));
    EXPECT_EQ(distance, 4.0f);
    EXPECT_FALSE(unit.IntersectRay(Ray(Vector3(-5, 0, 0), Vector3(-1, 0, 0))));
    EXPECT_FALSE(unit.IntersectRay(Ray(Vector3(-5, 3, 0), Vector3(1, 0, 0))));
    Bounds box = unit;
    Vector3 point(3, 0, 0);
    EXPECT_EQ(Bounds::INTERNAL_CALL_Internal_SqrDistance(box, point), 4.0f);
}

TEST(ScriptMathBounds, EqualityHashAndText)
{
    const Bounds a(Vector3(0, 0, 0), Vector3(1, 1, 1));
    const Bounds b(Vector3(0, 0, 1e-6f), Vector3(1, 1, 1));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(lintra::BoxValue(b)));
    EXPECT_TRUE(a.Equals(lintra::BoxValue(a)));
    EXPECT_FALSE(a == Bounds(Vector3(0, 0, 0), Vector3(1, 1, 1.0001f)));
    EXPECT_EQ(a.GetHashCode(), a.get_center().GetHashCode() ^ (a.get_extents().GetHashCode() << 2));
    EXPECT_EQ(Text(a.ToString()), "Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)");
    EXPECT_EQ(Text(a.ToString(scriptmath::Managed("F2"))), "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)");
}

TEST(ScriptMathRayPlane, RayStoresANormalizedDirection)
{
    const Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 5));
    EXPECT_TRUE(ray.get_direction().ExactlyEquals(Vector3(0, 0, 1)));
    EXPECT_TRUE(ray.GetPoint(2).ExactlyEquals(Vector3(1, 2, 5)));
    EXPECT_TRUE(Ray(Vector3(), Vector3(1e-5f, 0, 0)).get_direction().ExactlyEquals(Vector3::get_zero()));
    EXPECT_EQ(Text(ray.ToString()), "Origin: (1.0, 2.0, 3.0), Dir: (0.0, 0.0, 1.0)");
}

TEST(ScriptMathRayPlane, PlanesAndRaycasts)
{
    // The distance uses the normal as given.
    const Plane plane(Vector3(0, 2, 0), Vector3(0, 1, 0));
    EXPECT_TRUE(plane.get_normal().ExactlyEquals(Vector3(0, 1, 0)));
    EXPECT_EQ(plane.get_distance(), -2.0f);
    const Plane fromPoints(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
    EXPECT_TRUE(fromPoints.get_normal().ExactlyEquals(Vector3(0, 1, 0)));
    EXPECT_EQ(fromPoints.get_distance(), -1.0f);
    EXPECT_EQ(fromPoints.GetDistanceToPoint(Vector3(5, 4, 5)), 3.0f);
    EXPECT_TRUE(fromPoints.GetSide(Vector3(0, 1.5f, 0)));
    EXPECT_FALSE(fromPoints.GetSide(Vector3(0, 1, 0)));

    struct Case
    {
        Ray ray;
        bool hit;
        float enter;
    };
    const Case cases[] = {
        {Ray(Vector3(0, 5, 0), Vector3(0, -1, 0)), true, 4.0f},
        {Ray(Vector3(0, 5, 0), Vector3(0, 1, 0)), false, -4.0f}, // plane behind the ray
        {Ray(Vector3(0, 5, 0), Vector3(1, 0, 0)), false, 0.0f},  // parallel
        // Approximately(v, 0) is nearly exact at 0: a grazing ray still hits, far away.
        {Ray(Vector3(0, 5, 0), Vector3(1, -1e-7f, 0)), true, 4e7f},
    };
    for (const Case& c : cases)
    {
        float enter = 99.0f;
        EXPECT_EQ(fromPoints.Raycast(c.ray, enter), c.hit);
        EXPECT_FLOAT_EQ(enter, c.enter);
    }
}
} // namespace
} // namespace GeometryTests
