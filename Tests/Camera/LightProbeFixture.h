#pragma once
// Light probes built in code: eight probes at the corners of the box [-1, 1]³, six inner cells
// around its diagonal and a hull cell on each of the twelve surface triangles, with the matrices
// computed from the geometry. Each probe's coefficients are a linear function of its position,
// so that interpolation anywhere inside reproduces that function exactly.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightProbes.h"
#include "Tests/Camera/TestRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace light_probe_fixture
{
enum class HullRays
{
    // Each corner moves out along its own diagonal: the cubic form.
    Diagonal,
    // Each corner moves out horizontally: any three rays are coplanar, the polynomial is quadratic.
    Horizontal,
};

// Coefficient j of the probe at p.
inline float LinearCoefficient(int j, const Vector3f& p)
{
    return 0.5f * j + (0.1f + 0.01f * j) * p.x - 0.03f * j * p.y + (0.2f - 0.005f * j) * p.z;
}

struct Vec3d
{
    double x, y, z;
};
inline Vec3d ToD(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}
inline Vec3d Sub(Vec3d a, Vec3d b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3d Add(Vec3d a, Vec3d b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3d Scale(Vec3d a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3d CrossD(Vec3d a, Vec3d b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double DotD(Vec3d a, Vec3d b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Det(Vec3d a, Vec3d b, Vec3d c)
{
    return DotD(a, CrossD(b, c));
}

struct BoxProbes
{
    LightProbes::PositionList positions;
    LightProbes::CoefficientList coefficients;
    LightProbes::TetrahedronList tetrahedra;
    LightProbes::PositionList hullRays;
    int innerCount = 0;
};

// hullForm: -1 (cubic) or -2 (quadratic) as the hull cells' fourth index. The box is
// [-1, 1]³ unless a centre and half size are given; coefficient j of a probe at p is
// coefficient(j, p).
inline BoxProbes MakeBoxProbes(int32_t hullForm, HullRays rays, const Vector3f& centre = Vector3f(0.0f, 0.0f, 0.0f),
                               float halfSize = 1.0f, float (*coefficient)(int, const Vector3f&) = &LinearCoefficient)
{
    BoxProbes box;
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const Vector3f p = centre + corner * halfSize;
        box.positions.push_back(p);
        LightProbeCoefficients c;
        for (int j = 0; j < kLightProbeCoefficientCount; ++j)
            c.sh[j] = coefficient(j, p);
        box.coefficients.push_back(c);
        box.hullRays.push_back(rays == HullRays::Diagonal ? corner * (1.0f / std::sqrt(3.0f))
                                                          : Vector3f(corner.x, corner.y, 0.0f) * (1.0f / std::sqrt(2.0f)));
    }

    // Six inner cells around the diagonal from corner 0 to corner 7.
    std::vector<std::array<int32_t, 4>> corners;
    const int axes[3] = {1, 2, 4};
    std::array<int, 3> order = {0, 1, 2};
    do
    {
        const int a = axes[order[0]], b = axes[order[1]];
        corners.push_back({0, a, a | b, 7});
    } while (std::next_permutation(order.begin(), order.end()));
    box.innerCount = static_cast<int>(corners.size());

    // Faces by their sorted corners: the cells on each side.
    std::map<std::array<int32_t, 3>, std::vector<int>> faces;
    const auto faceKey = [](int32_t a, int32_t b, int32_t c) {
        std::array<int32_t, 3> key = {a, b, c};
        std::sort(key.begin(), key.end());
        return key;
    };
    for (int cell = 0; cell < box.innerCount; ++cell)
        for (int i = 0; i < 4; ++i)
            faces[faceKey(corners[cell][(i + 1) % 4], corners[cell][(i + 2) % 4], corners[cell][(i + 3) % 4])]
                .push_back(cell);

    // A hull cell on every face with one inner cell, its normal pointing out of the box.
    std::vector<std::array<int32_t, 3>> hullFaces;
    std::map<std::array<int32_t, 3>, int> hullCellOfFace;
    for (const auto& [key, cells] : faces)
    {
        if (cells.size() != 1)
            continue;
        std::array<int32_t, 3> face = key;
        const Vec3d q0 = ToD(box.positions[face[0]]), q1 = ToD(box.positions[face[1]]),
                    q2 = ToD(box.positions[face[2]]);
        const Vec3d normal = CrossD(Sub(q2, q0), Sub(q1, q0));
        if (DotD(normal, Sub(Scale(Add(Add(q0, q1), q2), 1.0 / 3.0), ToD(centre))) < 0.0)
            std::swap(face[1], face[2]);
        hullCellOfFace[key] = box.innerCount + static_cast<int>(hullFaces.size());
        hullFaces.push_back(face);
    }

    const auto cellAcross = [&](int self, int32_t a, int32_t b, int32_t c) {
        const auto key = faceKey(a, b, c);
        for (int cell : faces[key])
            if (cell != self)
                return cell;
        return hullCellOfFace.at(key);
    };

    for (int cell = 0; cell < box.innerCount; ++cell)
    {
        LightProbeTetrahedron t;
        for (int i = 0; i < 4; ++i)
            t.indices[i] = corners[cell][i];
        for (int i = 0; i < 4; ++i)
            t.neighbors[i] =
                cellAcross(cell, corners[cell][(i + 1) % 4], corners[cell][(i + 2) % 4], corners[cell][(i + 3) % 4]);
        // The inverse of the columns (P0 - P3, P1 - P3, P2 - P3).
        const Vec3d p3 = ToD(box.positions[t.indices[3]]);
        const Vec3d c0 = Sub(ToD(box.positions[t.indices[0]]), p3);
        const Vec3d c1 = Sub(ToD(box.positions[t.indices[1]]), p3);
        const Vec3d c2 = Sub(ToD(box.positions[t.indices[2]]), p3);
        const double det = Det(c0, c1, c2);
        const Vec3d rows[3] = {CrossD(c1, c2), CrossD(c2, c0), CrossD(c0, c1)};
        for (int r = 0; r < 3; ++r)
        {
            t.matrix.Get(r, 0) = static_cast<float>(rows[r].x / det);
            t.matrix.Get(r, 1) = static_cast<float>(rows[r].y / det);
            t.matrix.Get(r, 2) = static_cast<float>(rows[r].z / det);
        }
        box.tetrahedra.push_back(t);
    }

    for (size_t h = 0; h < hullFaces.size(); ++h)
    {
        const std::array<int32_t, 3>& face = hullFaces[h];
        LightProbeTetrahedron t;
        for (int i = 0; i < 3; ++i)
            t.indices[i] = face[i];
        t.indices[3] = hullForm;
        // Across the edge opposite corner i: the hull cell sharing that edge.
        for (int i = 0; i < 3; ++i)
        {
            const int32_t a = face[(i + 1) % 3], b = face[(i + 2) % 3];
            for (size_t other = 0; other < hullFaces.size(); ++other)
            {
                const auto& f = hullFaces[other];
                if (other != h && std::count(f.begin(), f.end(), a) == 1 && std::count(f.begin(), f.end(), b) == 1)
                    t.neighbors[i] = box.innerCount + static_cast<int>(other);
            }
        }
        t.neighbors[3] = faces[faceKey(face[0], face[1], face[2])][0];

        // det(P1 - P0, P2 - P0, p - P0) with P_i = Q_i + s·R_i, a cubic in s whose coefficients
        // are affine in p: sampled at four values of s for p = 0 and the three unit vectors.
        const auto polynomial = [&](Vec3d p) {
            const auto f = [&](double s) {
                Vec3d moved[3];
                for (int i = 0; i < 3; ++i)
                    moved[i] = Add(ToD(box.positions[face[i]]), Scale(ToD(box.hullRays[face[i]]), s));
                return Det(Sub(moved[1], moved[0]), Sub(moved[2], moved[0]), Sub(p, moved[0]));
            };
            const double f0 = f(0.0), f1 = f(1.0), fm = f(-1.0), f2 = f(2.0);
            const double c2 = (f1 + fm) / 2.0 - f0;
            const double odd = (f1 - fm) / 2.0;
            const double c3 = ((f2 - f0 - 4.0 * c2) / 2.0 - odd) / 3.0;
            return std::array<double, 4>{c3, c2, odd - c3, f0};
        };
        const std::array<double, 4> base = polynomial({0, 0, 0});
        const std::array<double, 4> along[3] = {polynomial({1, 0, 0}), polynomial({0, 1, 0}), polynomial({0, 0, 1})};
        // Cubic: monic, rows (a, b, c) of s³ + a·s² + b·s + c. Quadratic: rows of a·s² + b·s + c,
        // the cubic term being 0 for coplanar rays.
        const double divisor = hullForm == -1 ? base[0] : 1.0;
        for (int r = 0; r < 3; ++r)
        {
            const int k = r + 1;
            for (int axis = 0; axis < 3; ++axis)
                t.matrix.Get(r, axis) = static_cast<float>((along[axis][k] - base[k]) / divisor);
            t.matrix.Get(r, 3) = static_cast<float>(base[k] / divisor);
        }
        box.tetrahedra.push_back(t);
    }
    return box;
}

inline void Load(LightProbes& probes, BoxProbes box)
{
    probes.SetBakedData(std::move(box.positions), std::move(box.coefficients), std::move(box.tetrahedra),
                        std::move(box.hullRays));
}

// A renderer that remembers its probe cell and samples at an anchor when given one.
class ProbeRenderer : public TestRenderer
{
public:
    ProbeRenderer() : TestRenderer("Probed") {}
    bool UsesLightProbes() const override { return useProbes; }
    Vector3f GetLightProbePosition(const Vector3f& point) const override { return hasAnchor ? anchor : point; }
    int32_t GetLastLightProbeTetrahedron() const override { return remembered; }
    void SetLastLightProbeTetrahedron(int32_t cell) override { remembered = cell; }

    bool useProbes = true;
    bool hasAnchor = false;
    Vector3f anchor{0.0f, 0.0f, 0.0f};
    int32_t remembered = -1;
};
} // namespace light_probe_fixture
