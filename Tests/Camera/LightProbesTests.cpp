#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Tests/Camera/LightProbeFixture.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace light_probes_tests
{
using namespace light_probe_fixture;

struct Interpolation
{
    float sh[kLightProbeCoefficientCount];
    int32_t hint;
    float weights[4];
    float hullParameter = 0.0f;
};

Interpolation Sample(const LightProbes& probes, const Vector3f& p, BaseRenderer* renderer = nullptr, int32_t hint = -1)
{
    Interpolation out{};
    out.hint = hint;
    LightProbes::Interpolate(probes, p, renderer, out.sh, out.hint, out.weights, out.hullParameter);
    return out;
}

TEST(LightProbes, WrittenAndReadBackGivesTheSameBytesWithTheMatrixRowByRow)
{
    LightProbes written(kMemBaseObject, ObjectCreationMode::Default);
    written.SetName("Baked probes");
    Load(written, MakeBoxProbes(-1, HullRays::Diagonal));
    const std::vector<uint8_t> bytes = ObjectBytes(written);

    LightProbes read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(ObjectBytes(read), bytes);
    EXPECT_EQ(read.GetName(), "Baked probes");
    ASSERT_EQ(read.GetTetrahedra().size(), written.GetTetrahedra().size());
    EXPECT_EQ(read.GetUsableTetrahedronCount(), 18);

    // The four arrays: positions (12 bytes each), coefficients (108), cells (80), rays (12).
    const size_t arrays = 4 + 8 * 12 + 4 + 8 * 108 + 4 + 18 * 80 + 4 + 8 * 12;
    ASSERT_GT(bytes.size(), arrays);
    const size_t cellsStart = bytes.size() - arrays + 4 + 8 * 12 + 4 + 8 * 108 + 4;
    const LightProbeTetrahedron& cell = written.GetTetrahedra()[7];
    int32_t ints[8];
    float matrix[12];
    std::memcpy(ints, &bytes[cellsStart + 7 * 80], sizeof(ints));
    std::memcpy(matrix, &bytes[cellsStart + 7 * 80 + 32], sizeof(matrix));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ints[i], cell.indices[i]);
        EXPECT_EQ(ints[4 + i], cell.neighbors[i]);
    }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(matrix[row * 4 + column], cell.matrix.Get(row, column)) << row << column;
}

TEST(LightProbes, TypeTreeNamesTheCoefficientRecordLightmapDataAndTheMatrixRowByRow)
{
    LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
    const std::vector<std::string> root = DescribeTypeTreeChildren(probes);
    ASSERT_EQ(root.size(), 6u);
    EXPECT_EQ(root[2], "bakedPositions vector -1 0x1 v1");
    EXPECT_EQ(root[3], "bakedCoefficients vector -1 0x0 v1");
    EXPECT_EQ(root[4], "tetrahedra vector -1 0x1 v1");
    EXPECT_EQ(root[5], "hullRays vector -1 0x1 v1");
    const std::vector<std::string> coefficients = DescribeTypeTreeChildren(probes, "bakedCoefficients.Array.data");
    ASSERT_EQ(coefficients.size(), 28u);
    EXPECT_EQ(coefficients[0], "data LightmapData 108 0x0 v1");
    EXPECT_EQ(coefficients[27], "sh[26] float 4 0x0 v1");
    const std::vector<std::string> matrix = DescribeTypeTreeChildren(probes, "tetrahedra.Array.data.matrix");
    ASSERT_EQ(matrix.size(), 13u);
    EXPECT_EQ(matrix[0], "matrix Matrix3x4f 48 0x1 v1");
    EXPECT_EQ(matrix[2], "e01 float 4 0x1 v1");
    EXPECT_EQ(matrix[5], "e10 float 4 0x1 v1");
    EXPECT_EQ(DescribeTypeTreeChildren(probes, "tetrahedra.Array.data")[0], "data Tetrahedron 80 0x1 v1");
}

TEST(LightProbes, APointInsideGetsFourWeightsSummingToOneAndTheWeightedCoefficients)
{
    LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
    Load(probes, MakeBoxProbes(-1, HullRays::Diagonal));
    for (const Vector3f p : {Vector3f(0.3f, -0.2f, 0.5f), Vector3f(-0.9f, 0.8f, -0.1f), Vector3f(0.0f, 0.0f, 0.0f)})
    {
        const Interpolation result = Sample(probes, p);
        ASSERT_GE(result.hint, 0);
        ASSERT_LT(result.hint, 6) << "an inner cell";
        float sum = 0.0f;
        for (float w : result.weights)
        {
            EXPECT_GE(w, -1e-6f);
            sum += w;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        for (int j = 0; j < kLightProbeCoefficientCount; ++j)
            EXPECT_NEAR(result.sh[j], LinearCoefficient(j, p), 1e-5f) << j;
    }
}

TEST(LightProbes, APointOutsideIsProjectedAlongTheHullRaysOntoAHullFace)
{
    struct Case
    {
        const char* name;
        int32_t hullForm;
        HullRays rays;
        Vector3f p;
    };
    const Case cases[] = {
        {"cubic, off a side", -1, HullRays::Diagonal, Vector3f(2.5f, 0.2f, -0.3f)},
        {"cubic, off a corner", -1, HullRays::Diagonal, Vector3f(-3.0f, -2.5f, 2.0f)},
        {"cubic, above", -1, HullRays::Diagonal, Vector3f(0.1f, 0.3f, 4.0f)},
        {"quadratic, off a side", -2, HullRays::Horizontal, Vector3f(2.5f, 0.2f, -0.3f)},
        {"quadratic, off another side", -2, HullRays::Horizontal, Vector3f(-0.4f, -1.8f, 0.6f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BoxProbes box = MakeBoxProbes(c.hullForm, c.rays);
        LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
        Load(probes, box);
        const Interpolation result = Sample(probes, c.p);
        ASSERT_GE(result.hint, box.innerCount) << "a hull cell";
        const LightProbeTetrahedron& cell = probes.GetTetrahedra()[result.hint];
        EXPECT_EQ(cell.indices[3], c.hullForm);
        EXPECT_EQ(result.weights[3], 0.0f);
        EXPECT_NEAR(result.weights[0] + result.weights[1] + result.weights[2], 1.0f, 1e-5f);
        EXPECT_GT(result.hullParameter, 0.0f);
        // p lies on the face moved out by the hull parameter, at the three weights.
        Vector3f onFace(0.0f, 0.0f, 0.0f);
        Vector3f onHull(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(result.weights[i], -1e-4f);
            const Vector3f q = box.positions[cell.indices[i]];
            onFace = onFace + (q + box.hullRays[cell.indices[i]] * result.hullParameter) * result.weights[i];
            onHull = onHull + q * result.weights[i];
        }
        EXPECT_NEAR(onFace.x, c.p.x, 1e-3f);
        EXPECT_NEAR(onFace.y, c.p.y, 1e-3f);
        EXPECT_NEAR(onFace.z, c.p.z, 1e-3f);
        for (int j = 0; j < kLightProbeCoefficientCount; ++j)
            EXPECT_NEAR(result.sh[j], LinearCoefficient(j, onHull), 1e-3f) << j;
    }
}

TEST(LightProbes, TheWalkStartsAtTheHintElseTheRenderersRememberedCellElseCellZero)
{
    LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
    Load(probes, MakeBoxProbes(-1, HullRays::Diagonal));
    // On the face two inner cells share: whichever is entered first holds the point.
    const Vector3f p(0.25f, 0.25f, -0.5f);
    std::vector<int32_t> holding;
    for (int32_t cell = 0; cell < 6; ++cell)
    {
        float weights[4];
        float t = 0.0f;
        probes.ComputeCellWeights(cell, p, weights, t);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            holding.push_back(cell);
    }
    ASSERT_EQ(holding.size(), 2u);

    ProbeRenderer renderer;
    for (int32_t start : holding)
    {
        renderer.remembered = start;
        EXPECT_EQ(Sample(probes, p, &renderer).hint, start);
        EXPECT_EQ(renderer.remembered, start);
        // A hint in range wins over the remembered cell.
        const int32_t other = start == holding[0] ? holding[1] : holding[0];
        EXPECT_EQ(Sample(probes, p, &renderer, other).hint, other);
        EXPECT_EQ(renderer.remembered, other);
    }

    // A remembered cell out of range starts at cell 0, and the renderer remembers the result.
    renderer.remembered = 99;
    const Interpolation fromZero = Sample(probes, p, &renderer);
    EXPECT_EQ(fromZero.hint, Sample(probes, p, nullptr, 0).hint);
    EXPECT_EQ(renderer.remembered, fromZero.hint);

    // A point far away from the last one is still found from the remembered cell.
    const Interpolation moved = Sample(probes, Vector3f(-0.7f, 0.6f, 0.65f), &renderer);
    EXPECT_NEAR(moved.sh[4], LinearCoefficient(4, Vector3f(-0.7f, 0.6f, 0.65f)), 1e-5f);
    EXPECT_EQ(renderer.remembered, moved.hint);
}

// Four probes and cells whose matrices give fixed weights at p = (1, 0, 0): cell 0 sends the
// walk on by its smallest weight; the other cells hold p (their weights are (0, 0, 0, 1)).
struct FixedWeightCells
{
    LightProbes::TetrahedronList cells;

    explicit FixedWeightCells(int count)
    {
        cells.resize(count);
        for (int i = 0; i < count; ++i)
        {
            cells[i].indices[0] = 0, cells[i].indices[1] = 1, cells[i].indices[2] = 2, cells[i].indices[3] = 3;
            for (int32_t& neighbor : cells[i].neighbors)
                neighbor = 0;
        }
    }
    // Weights (w0, w1, w2, 1 - w0 - w1 - w2) at p.
    void SetWeights(int cell, float w0, float w1, float w2)
    {
        cells[cell].matrix.Get(0, 0) = w0;
        cells[cell].matrix.Get(1, 0) = w1;
        cells[cell].matrix.Get(2, 0) = w2;
    }
    void Load(LightProbes& probes) const
    {
        LightProbes::CoefficientList coefficients(4);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < kLightProbeCoefficientCount; ++j)
                coefficients[i].sh[j] = static_cast<float>(10 * i + j);
        probes.SetBakedData({{0, 0, 1}, {0, 1, 0}, {1, 1, 1}, {0, 0, 0}}, coefficients, cells,
                            LightProbes::PositionList(4, Vector3f(0.0f, 0.0f, 0.0f)));
    }
};

TEST(LightProbes, TheSmallestWeightChoosesTheNeighbourAndTiesTakeTheLaterOne)
{
    struct Case
    {
        float w0, w1, w2;
        int32_t expectedCell;
    };
    // Cell 0's neighbours are cells 1, 2, 3 and 4 in corner order.
    const Case cases[] = {
        {0.75f, 0.75f, -0.25f, 4},  // w2 = w3 = -0.25: neighbour 3
        {0.75f, 0.75f, -0.5f, 3},   // w2 alone smallest: neighbour 2
        {-0.25f, -0.25f, 0.5f, 2},  // w0 = w1: neighbour 1
        {-0.5f, -0.25f, 0.5f, 1},   // w0 alone smallest: neighbour 0
        {0.25f, 0.25f, 0.25f, 0},   // all weights non-negative: the walk stays
    };
    for (const Case& c : cases)
    {
        FixedWeightCells cells(5);
        cells.SetWeights(0, c.w0, c.w1, c.w2);
        for (int i = 0; i < 4; ++i)
            cells.cells[0].neighbors[i] = i + 1;
        LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
        cells.Load(probes);
        EXPECT_EQ(Sample(probes, Vector3f(1.0f, 0.0f, 0.0f)).hint, c.expectedCell) << c.w0 << " " << c.w1 << " " << c.w2;
    }
}

TEST(LightProbes, AWalkThatNeverSettlesAnswersTheLastCellItWeighed)
{
    // Three cells sending the walk round in a circle: after three steps the last cell weighed
    // is cell 2, and its weights come with it.
    FixedWeightCells circle(3);
    for (int i = 0; i < 3; ++i)
    {
        circle.SetWeights(i, -1.0f, 0.0f, 0.0f);
        circle.cells[i].neighbors[0] = (i + 1) % 3;
    }
    circle.SetWeights(2, -1.0f, 0.5f, 0.0f);
    LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
    circle.Load(probes);
    const Interpolation result = Sample(probes, Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(result.hint, 2);
    EXPECT_FLOAT_EQ(result.weights[0], -1.0f);
    EXPECT_FLOAT_EQ(result.weights[1], 0.5f);
    EXPECT_FLOAT_EQ(result.weights[3], 1.5f);
    // -1·(0 + j) + 0.5·(10 + j) + 0 + 1.5·(30 + j).
    EXPECT_FLOAT_EQ(result.sh[3], -3.0f + 0.5f * 13.0f + 1.5f * 33.0f);

    // Two cells sending the walk back and forth: it stops where it came back to.
    FixedWeightCells pair(4);
    pair.SetWeights(0, -1.0f, 0.0f, 0.0f);
    pair.SetWeights(1, -1.0f, 0.0f, 0.0f);
    pair.cells[0].neighbors[0] = 1;
    pair.cells[1].neighbors[0] = 0;
    pair.Load(probes);
    EXPECT_EQ(Sample(probes, Vector3f(1.0f, 0.0f, 0.0f)).hint, 0);
}

TEST(LightProbes, AnAssetWithoutCellsGivesZerosAndHintMinusOne)
{
    LightProbes probes(kMemBaseObject, ObjectCreationMode::Default);
    ProbeRenderer renderer;
    renderer.remembered = 3;
    const Interpolation result = Sample(probes, Vector3f(0.0f, 0.0f, 0.0f), &renderer, 5);
    EXPECT_EQ(result.hint, -1);
    for (float value : result.sh)
        EXPECT_EQ(value, 0.0f);
    for (float w : result.weights)
        EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(renderer.remembered, 3);
}

TEST(LightProbes, ADamagedAssetIsReportedOnLoadAndLightsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(BoxProbes&)> damage;
    };
    const Case cases[] = {
        {"a coefficient missing", [](BoxProbes& b) { b.coefficients.pop_back(); }},
        {"a hull ray too many", [](BoxProbes& b) { b.hullRays.push_back(Vector3f(0.0f, 0.0f, 1.0f)); }},
        {"a corner at the probe count", [](BoxProbes& b) { b.tetrahedra[2].indices[1] = 8; }},
        {"a hull corner below zero", [](BoxProbes& b) { b.tetrahedra[9].indices[0] = -4; }},
        {"a neighbour at the cell count", [](BoxProbes& b) { b.tetrahedra[11].neighbors[2] = 18; }},
        {"a neighbour below zero", [](BoxProbes& b) { b.tetrahedra[0].neighbors[0] = -1; }},
        {"a position not finite", [](BoxProbes& b) { b.positions[3].y = NAN; }},
        {"a coefficient not finite", [](BoxProbes& b) { b.coefficients[5].sh[20] = INFINITY; }},
        {"a matrix not finite", [](BoxProbes& b) { b.tetrahedra[14].matrix.Get(2, 3) = NAN; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BoxProbes box = MakeBoxProbes(-1, HullRays::Diagonal);
        c.damage(box);
        LightProbes written(kMemBaseObject, ObjectCreationMode::Default);
        written.SetName("Damaged probes");
        std::vector<uint8_t> bytes;
        {
            ConsoleCapture quiet;
            Load(written, box);
            bytes = ObjectBytes(written);
        }
        LightProbes read(kMemBaseObject, ObjectCreationMode::Default);
        ConsoleCapture console;
        ReadObjectBytes(read, bytes);
        EXPECT_EQ(console.Prints().size(), 1u);
        EXPECT_TRUE(console.Contains("Damaged probes")) << console.Text();
        EXPECT_EQ(read.GetUsableTetrahedronCount(), 0);
        EXPECT_EQ(ObjectBytes(read), bytes) << "the data stays as it was stored";
        ProbeRenderer renderer;
        const Interpolation result = Sample(read, Vector3f(0.2f, 0.1f, 0.0f), &renderer);
        EXPECT_EQ(result.hint, -1);
        EXPECT_EQ(result.sh[0], 0.0f);
    }
}

TEST(LightProbes, TheClassesAreRegisteredUnderTheirNames)
{
    ASSERT_TRUE(ClassRegistry::IsRegistered(LightProbes::kClassID));
    Object* probes = ClassRegistry::CreateObject(LightProbes::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
    ASSERT_NE(probes, nullptr);
    EXPECT_NE(dynamic_cast<LightProbes*>(probes), nullptr);
    DeleteObject(probes);
    Object* group =
        ClassRegistry::CreateObject(LightProbeGroup::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<LightProbeGroup*>(group), nullptr);
    // The group stores only the behaviour's fields: its game object and enabled flag.
    const std::vector<std::string> fields = DescribeTypeTreeChildren(*group);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[2].rfind("m_Enabled ", 0), 0u);
    DeleteObject(group);
}
} // namespace light_probes_tests
