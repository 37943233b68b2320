#include "Runtime/Camera/LightProbes.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"

#include <cmath>
#include <string>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(LightProbes)
KESTO_IMPLEMENT_OBJECT_TRANSFERS(LightProbeGroup)

void LightProbes::RegisterClassCallbacks()
{
    ClassRegistration<LightProbes>::RegisterClassCallbacks();
}

void LightProbes::SetBakedData(PositionList positions, CoefficientList coefficients, TetrahedronList tetrahedra,
                               PositionList hullRays)
{
    m_BakedPositions = std::move(positions);
    m_BakedCoefficients = std::move(coefficients);
    m_Tetrahedra = std::move(tetrahedra);
    m_HullRays = std::move(hullRays);
    CheckCells();
}

namespace light_probe_cells
{
bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

template <size_t N>
bool AllFinite(const float (&values)[N])
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Why the cells cannot be walked, or null when they can.
const char* FindCellProblem(const LightProbes::PositionList& positions,
                            const LightProbes::CoefficientList& coefficients,
                            const LightProbes::TetrahedronList& tetrahedra, const LightProbes::PositionList& hullRays)
{
    if (tetrahedra.empty())
        return nullptr;
    const size_t probeCount = positions.size();
    if (coefficients.size() != probeCount)
        return "the coefficient count differs from the probe count";
    if (hullRays.size() != probeCount)
        return "the hull-ray count differs from the probe count";
    for (size_t i = 0; i < probeCount; ++i)
        if (!IsFinite(positions[i]) || !IsFinite(hullRays[i]) || !AllFinite(coefficients[i].sh))
            return "a probe value is not finite";
    const int64_t cellCount = static_cast<int64_t>(tetrahedra.size());
    for (const LightProbeTetrahedron& cell : tetrahedra)
    {
        const int corners = cell.indices[3] < 0 ? 3 : 4;
        for (int i = 0; i < corners; ++i)
            if (cell.indices[i] < 0 || static_cast<size_t>(cell.indices[i]) >= probeCount)
                return "a cell's corner index lies outside the probes";
        for (int32_t neighbor : cell.neighbors)
            if (neighbor < 0 || neighbor >= cellCount)
                return "a cell's neighbour index lies outside the cells";
        if (!AllFinite(cell.matrix.m_Data))
            return "a cell's matrix is not finite";
    }
    return nullptr;
}

// The real root of s³ + a·s² + b·s + c, in double precision: the quadratic form's single
// precision loses the root for the far-out points the cubic form serves.
double CubicRoot(double a, double b, double c)
{
    const double f = a / 3.0;
    const double g = b / 3.0 - f * f;
    const double h = g * g * g;
    const double i = f * f * f - f * b / 2.0 + c / 2.0;
    const double d = h + i * i;
    if (d >= 0.0)
    {
        const double r = std::sqrt(d) - i;
        const double u = r > 0.0 ? std::cbrt(r) : -std::cbrt(-r);
        // u is 0 only when g is too; the root is then -f.
        return u != 0.0 ? u - f - g / u : -f;
    }
    const double q = std::sqrt(-h);
    const double theta = std::acos(std::fmax(-1.0, std::fmin(1.0, -i / q)));
    const double k = std::cbrt(q);
    return (k - g / k) * std::cos(theta / 3.0) - f;
}

float QuadraticRoot(float a, float b, float c)
{
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f)
        return 0.0f;
    return (0.5f / a) * (std::sqrt(d) - b);
}
} // namespace light_probe_cells

void LightProbes::CheckCells()
{
    const char* problem = light_probe_cells::FindCellProblem(m_BakedPositions, m_BakedCoefficients, m_Tetrahedra, m_HullRays);
    m_CellsUsable = problem == nullptr;
    if (problem == nullptr)
        return;
    const std::string message =
        "Light probes '" + GetName() + "' cannot be used (" + problem + "); objects get no probe lighting from them";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, GetInstanceID());
}

void LightProbes::ComputeCellWeights(int32_t cellIndex, const Vector3f& p, float weights[4],
                                     float& hullParameter) const
{
    const LightProbeTetrahedron& cell = m_Tetrahedra[cellIndex];
    const LightProbeMatrix3x4& m = cell.matrix;
    if (cell.indices[3] >= 0)
    {
        const Vector3f d = p - m_BakedPositions[cell.indices[3]];
        weights[0] = m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
        weights[1] = m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
        weights[2] = m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z;
        weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
        return;
    }

    const Vector3f& q0 = m_BakedPositions[cell.indices[0]];
    const Vector3f& q1 = m_BakedPositions[cell.indices[1]];
    const Vector3f& q2 = m_BakedPositions[cell.indices[2]];
    const float t0 = Dot(p - q0, Cross(q2 - q0, q1 - q0));
    if (t0 < 0.0f)
    {
        // The point is on the inner side of the face: the walk goes on through neighbour 3.
        hullParameter = t0;
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        return;
    }

    float coefficients[3];
    for (int row = 0; row < 3; ++row)
        coefficients[row] = m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3);
    const float s = cell.indices[3] == -1
                        ? static_cast<float>(light_probe_cells::CubicRoot(coefficients[0], coefficients[1], coefficients[2]))
                        : light_probe_cells::QuadraticRoot(coefficients[0], coefficients[1], coefficients[2]);
    hullParameter = s;

    const Vector3f p0 = q0 + m_HullRays[cell.indices[0]] * s;
    const Vector3f p1 = q1 + m_HullRays[cell.indices[1]] * s;
    const Vector3f p2 = q2 + m_HullRays[cell.indices[2]] * s;
    const Vector3f n = Cross(p1 - p0, p2 - p0);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The barycentric weights in the coordinate plane where the face's normal is largest.
    float pu, pv, p0u, p0v, p1u, p1v, p2u, p2v, denominator;
    if (ax >= ay && ax >= az)
    {
        pu = p.y, pv = p.z, p0u = p0.y, p0v = p0.z, p1u = p1.y, p1v = p1.z, p2u = p2.y, p2v = p2.z;
        denominator = n.x;
    }
    else if (ay >= ax && ay >= az)
    {
        pu = p.x, pv = p.z, p0u = p0.x, p0v = p0.z, p1u = p1.x, p1v = p1.z, p2u = p2.x, p2v = p2.z;
        denominator = -n.y;
    }
    else
    {
        pu = p.x, pv = p.y, p0u = p0.x, p0v = p0.y, p1u = p1.x, p1v = p1.y, p2u = p2.x, p2v = p2.y;
        denominator = n.z;
    }
    weights[0] = ((p1v - p2v) * (pu - p1u) - (p1u - p2u) * (pv - p1v)) / denominator;
    weights[1] = ((p2v - p0v) * (pu - p2u) - (p2u - p0u) * (pv - p2v)) / denominator;
    weights[2] = 1.0f - weights[0] - weights[1];
    weights[3] = 0.0f;
}

void LightProbes::Interpolate(const LightProbes& probes, const Vector3f& p, BaseRenderer* renderer, float* sh,
                              int32_t& hint, float weights[4], float& hullParameter)
{
    for (int j = 0; j < kLightProbeCoefficientCount; ++j)
        sh[j] = 0.0f;
    const int32_t n = probes.GetUsableTetrahedronCount();
    if (n == 0)
    {
        hint = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    if ((hint < 0 || hint >= n) && renderer != nullptr)
        hint = renderer->GetLastLightProbeTetrahedron();

    int32_t current = hint < 0 || hint >= n ? 0 : hint;
    int32_t previous = -1;
    int32_t beforePrevious = -1;
    // The cell whose weights were computed last: a walk that never settles answers it.
    int32_t weighed = current;
    for (int32_t steps = 0; steps < n; ++steps)
    {
        probes.ComputeCellWeights(current, p, weights, hullParameter);
        weighed = current;
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            break;
        if (current == beforePrevious)
            break;
        const int32_t* neighbors = probes.m_Tetrahedra[current].neighbors;
        int32_t next;
        if (weights[0] < weights[1] && weights[0] < weights[2] && weights[0] < weights[3])
            next = neighbors[0];
        else if (weights[1] < weights[2] && weights[1] < weights[3])
            next = neighbors[1];
        else if (weights[2] < weights[3])
            next = neighbors[2];
        else
            next = neighbors[3];
        beforePrevious = previous;
        previous = current;
        current = next;
    }
    hint = weighed;
    if (renderer != nullptr)
        renderer->SetLastLightProbeTetrahedron(hint);

    const LightProbeTetrahedron& cell = probes.m_Tetrahedra[hint];
    const int corners = cell.indices[3] < 0 ? 3 : 4;
    for (int i = 0; i < corners; ++i)
    {
        const float* coefficients = probes.m_BakedCoefficients[cell.indices[i]].sh;
        for (int j = 0; j < kLightProbeCoefficientCount; ++j)
            sh[j] += weights[i] * coefficients[j];
    }
}
