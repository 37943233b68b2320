// With KESTO_WRITE_PHYSICS2D_SEEDS=<corpus folder> set, writes the seed inputs of the 2D physics
// reader's fuzz driver (<folder>/planar_physics_read): settings as reset and with every field changed,
// settings with a short matrix and with a matrix count far past its bytes, a material and a rigid
// body; and those of the collider reader's (<folder>/planar_collider_read): each collider class
// reset, a box and a circle with numbers the consistency check mends, an edge with a point that
// is not finite, a polygon with a hole, and a polygon cut short. Without it, does nothing.
#include "Modules/Physics2D/BoxCollider2D.h"
#include "Modules/Physics2D/CircleCollider2D.h"
#include "Modules/Physics2D/EdgeCollider2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PolygonCollider2D.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Modules/Physics2D/Rigidbody2D.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace
{
void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}
} // namespace

TEST(Physics2DReadSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_PHYSICS2D_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_PHYSICS2D_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "planar_physics_read";
    std::filesystem::create_directories(read);

    Physics2DSettings plain(kMemManager, ObjectCreationMode::Default);
    WriteSeed(read / "settings_defaults", WriteObjectBytes(plain));
    Physics2DSettings changed(kMemManager, ObjectCreationMode::Default);
    changed.SetGravity(Vector2f(3.0f, -4.0f));
    changed.SetLayerCollisionMask(8, ~(1u << 9));
    const std::vector<uint8_t> bytes = WriteObjectBytes(changed);
    WriteSeed(read / "settings_changed", bytes);
    // The matrix count sits right after the 72 bytes of the fields before it.
    std::vector<uint8_t> shortMatrix(bytes.begin(), bytes.begin() + 76 + 3 * 4);
    shortMatrix[72] = 3;
    WriteSeed(read / "settings_short_matrix", shortMatrix);
    std::vector<uint8_t> hugeCount = bytes;
    hugeCount[75] = 0x7f;
    WriteSeed(read / "settings_huge_matrix_count", hugeCount);
    std::vector<uint8_t> cut = bytes;
    cut.resize(30);
    WriteSeed(read / "settings_cut", cut);

    PhysicsMaterial2D material(kMemBaseObject, ObjectCreationMode::Default);
    material.SetName("Ice");
    material.SetFriction(0.05f);
    WriteSeed(read / "material", WriteObjectBytes(material));

    Rigidbody2D body(kMemBaseObject, ObjectCreationMode::Default);
    body.Reset();
    body.SetMass(2.0f);
    body.SetInterpolation(RigidbodyInterpolation2D::Extrapolate);
    WriteSeed(read / "rigidbody", WriteObjectBytes(body));

    const std::filesystem::path colliders = std::filesystem::path(folder) / "planar_collider_read";
    std::filesystem::create_directories(colliders);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BoxCollider2D box(kMemBaseObject, ObjectCreationMode::Default);
    box.Reset();
    WriteSeed(colliders / "box", WriteObjectBytes(box));
    box.SetSize(Vector2f(nan, 3.0f));
    box.SetCenter(Vector2f(std::numeric_limits<float>::infinity(), 0.0f));
    box.SetIsTrigger(true);
    WriteSeed(colliders / "box_not_finite", WriteObjectBytes(box));
    CircleCollider2D circle(kMemBaseObject, ObjectCreationMode::Default);
    circle.Reset();
    WriteSeed(colliders / "circle", WriteObjectBytes(circle));
    circle.SetRadius(5.0e7f);
    WriteSeed(colliders / "circle_huge", WriteObjectBytes(circle));
    EdgeCollider2D edge(kMemBaseObject, ObjectCreationMode::Default);
    edge.Reset();
    WriteSeed(colliders / "edge", WriteObjectBytes(edge));
    const Vector2f strip[] = {{0, 0}, {0.001f, 0}, {1, 0}, {1, nan}, {2, 2}};
    edge.SetPoints(strip, 5);
    WriteSeed(colliders / "edge_not_finite", WriteObjectBytes(edge));
    PolygonCollider2D polygon(kMemBaseObject, ObjectCreationMode::Default);
    polygon.Reset();
    WriteSeed(colliders / "polygon", WriteObjectBytes(polygon));
    Polygon2D& poly = polygon.GetPolygonForWriting();
    const Vector2f outer[] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    const Vector2f inner[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const Vector2f ell[] = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    poly.SetPathCount(3);
    poly.SetPath(0, outer, 4);
    poly.SetPath(1, inner, 4);
    poly.SetPath(2, ell, 6);
    const std::vector<uint8_t> ring = WriteObjectBytes(polygon);
    WriteSeed(colliders / "polygon_ring", ring);
    WriteSeed(colliders / "polygon_cut", std::vector<uint8_t>(ring.begin(), ring.begin() + static_cast<long>(ring.size() / 2)));
}
