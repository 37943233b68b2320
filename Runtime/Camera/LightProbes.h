#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class BaseRenderer;

constexpr int kLightProbeCoefficientCount = 27;

// One probe's baked lighting: nine spherical-harmonics coefficients of bands 0 to 2, each as
// (r, g, b), so that float 3·i + c is coefficient i of channel c. Stored files name the element
// "LightmapData".
struct LightProbeCoefficients
{
    float sh[kLightProbeCoefficientCount] = {};

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A 3 x 4 matrix held column by column; files store it row by row.
struct LightProbeMatrix3x4
{
    float m_Data[12] = {};

    float& Get(int row, int column) { return m_Data[row + 3 * column]; }
    float Get(int row, int column) const { return m_Data[row + 3 * column]; }

    static const char* GetTypeString() { return "Matrix3x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One cell of the probes' decomposition of space. An inner cell has four probe corners and a
// matrix whose first three columns map (p - corner 3) to the first three weights. A hull cell
// has three corners on a face of the probes' hull and a negative fourth index (-1: the cubic
// form, any other negative value: the quadratic one); its matrix rows give the coefficients
// of the polynomial in the hull parameter as affine functions of p.
struct LightProbeTetrahedron
{
    int32_t indices[4] = {};
    // Neighbour i is entered when weight i is the smallest; for a hull cell neighbour 3 lies on
    // the inner side of its face.
    int32_t neighbors[4] = {};
    LightProbeMatrix3x4 matrix;

    static const char* GetTypeString() { return "Tetrahedron"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// What one interpolation answers besides the coefficients.
struct LightProbeSample
{
    // The cell the point was found in, -1 when there was none.
    int32_t cell = -1;
    float weights[4] = {};
    // The hull parameter of a hull cell.
    float hullParameter = 0.0f;
};

// Baked lighting sampled at points of the scene, with the cells the baker built over them. A
// scene file is outside input: a load whose arrays do not fit together, whose indices leave
// their arrays or whose values are not finite is reported once and answers as an asset
// without cells. Nothing in it changes at run time.
class LightProbes : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 197;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "LightProbes";
    static constexpr bool kIsAbstract = false;

    using PositionList = std::vector<Vector3f>;
    using CoefficientList = std::vector<LightProbeCoefficients>;
    using TetrahedronList = std::vector<LightProbeTetrahedron>;

    LightProbes(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode) override {}
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Replaces the four arrays and checks them as a load does.
    void SetBakedData(PositionList positions, CoefficientList coefficients, TetrahedronList tetrahedra,
                      PositionList hullRays);
    const PositionList& GetPositions() const { return m_BakedPositions; }
    const CoefficientList& GetCoefficients() const { return m_BakedCoefficients; }
    const TetrahedronList& GetTetrahedra() const { return m_Tetrahedra; }
    const PositionList& GetHullRays() const { return m_HullRays; }
    // The cells the interpolation walks: 0 for an asset that failed its check.
    int32_t GetUsableTetrahedronCount() const
    {
        return m_CellsUsable ? static_cast<int32_t>(m_Tetrahedra.size()) : 0;
    }

    // The lighting at p: the weighted coefficients of the probes of the cell that holds p (or,
    // outside the hull, of the hull face p projects onto along the hull rays). The walk starts
    // at the hint, else at the renderer's remembered cell, else at cell 0, and the renderer
    // remembers where it ended. sh receives 27 floats.
    static void Interpolate(const LightProbes& probes, const Vector3f& p, BaseRenderer* renderer, float* sh,
                            int32_t& hint, float weights[4], float& hullParameter);
    // The weights of p in one cell (w3 = 0 for a hull cell that p lies outside of); the hull
    // parameter of a hull cell. The cell must be usable.
    void ComputeCellWeights(int32_t cell, const Vector3f& p, float weights[4], float& hullParameter) const;

    static void RegisterClassCallbacks();

private:
    // Checks the invariants the interpolation relies on and logs one error when they fail.
    void CheckCells();

    PositionList m_BakedPositions;
    CoefficientList m_BakedCoefficients;
    TetrahedronList m_Tetrahedra;
    PositionList m_HullRays;
    bool m_CellsUsable = true;
};

// The probe group component: it carries nothing at run time; probe positions reach the player
// only through the baked asset.
class LightProbeGroup : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 220;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "LightProbeGroup";
    static constexpr bool kIsAbstract = false;

    LightProbeGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }
};

template <class TransferFunction>
void LightProbeCoefficients::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kNames[kLightProbeCoefficientCount] = {
        "sh[0]",  "sh[1]",  "sh[2]",  "sh[3]",  "sh[4]",  "sh[5]",  "sh[6]",  "sh[7]",  "sh[8]",
        "sh[9]",  "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
        "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
    for (int i = 0; i < kLightProbeCoefficientCount; ++i)
        transfer.Transfer(sh[i], kNames[i]);
}

template <class TransferFunction>
void LightProbeMatrix3x4::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kNames[3][4] = {
        {"e00", "e01", "e02", "e03"}, {"e10", "e11", "e12", "e13"}, {"e20", "e21", "e22", "e23"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            transfer.Transfer(Get(row, column), kNames[row][column]);
}

template <class TransferFunction>
void LightProbeTetrahedron::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
    static constexpr const char* kNeighborNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]",
                                                      "neighbors[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighborNames[i]);
    transfer.Transfer(matrix, "matrix");
}

template <class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    // The asset holds no references.
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        constexpr uint32_t kHiddenArray = 1;
        transfer.Transfer(m_BakedPositions, "bakedPositions", kHiddenArray);
        transfer.Transfer(m_BakedCoefficients, "bakedCoefficients");
        transfer.Transfer(m_Tetrahedra, "tetrahedra", kHiddenArray);
        transfer.Transfer(m_HullRays, "hullRays", kHiddenArray);
        if constexpr (TransferFunction::kIsReading)
            CheckCells();
    }
}
