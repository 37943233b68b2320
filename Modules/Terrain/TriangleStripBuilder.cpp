#include "Modules/Terrain/TriangleStripBuilder.h"

#include "Modules/Terrain/RadixSorter.h"

#include <algorithm>

namespace
{
constexpr uint32_t kTriangleBits = 0x3FFFFFFFu;

// The edge of two vertex positions: {0, 1} is edge 0, {0, 2} edge 1, {1, 2} edge 2.
uint32_t EdgeOfPositions(uint32_t a, uint32_t b)
{
    return a + b - 1;
}

// The directed form of each edge when the triangle is walked A, B, C: A→B, C→A, B→C.
constexpr uint32_t kEdgeFrom[3] = {0, 2, 1};
constexpr uint32_t kEdgeTo[3] = {1, 0, 2};

// The first edge of the triangle whose two vertices are the unordered pair.
uint32_t EdgeOfVertices(const uint32_t vertices[3], uint32_t smaller, uint32_t larger)
{
    const auto is = [smaller, larger](uint32_t a, uint32_t b) {
        return std::min(a, b) == smaller && std::max(a, b) == larger;
    };
    if (is(vertices[0], vertices[1]))
        return 0;
    if (is(vertices[0], vertices[2]))
        return 1;
    return 2;
}

template <class T>
void ReverseArray(DynamicArray<T>& array)
{
    std::reverse(array.begin(), array.end());
}
} // namespace

TriangleStripBuilder::TriangleStripBuilder(MemoryLabel label)
    : m_Label(label), m_Triangles(label), m_EdgeSmaller(label), m_EdgeLarger(label), m_EdgeTriangle(label),
      m_Tags(label), m_CandidateTagged(label), m_StripLengths(label), m_Runs(label), m_Joined(label)
{
}

bool TriangleStripBuilder::Init(const uint16_t* indices, uint32_t triangleCount)
{
    return InitFrom(indices, triangleCount);
}

bool TriangleStripBuilder::Init(const uint32_t* indices, uint32_t triangleCount)
{
    return InitFrom(indices, triangleCount);
}

template <class Index>
bool TriangleStripBuilder::InitFrom(const Index* indices, uint32_t triangleCount)
{
    m_Initialized = false;
    if (triangleCount > kMaxTriangles)
        return false;
    const uint32_t edgeCount = 3 * triangleCount;
    m_Triangles.ResizeUninitialized(triangleCount, false);
    m_EdgeSmaller.ResizeUninitialized(edgeCount, false);
    m_EdgeLarger.ResizeUninitialized(edgeCount, false);
    m_EdgeTriangle.ResizeUninitialized(edgeCount, false);
    if (m_Triangles.size() != triangleCount || m_EdgeSmaller.size() != edgeCount ||
        m_EdgeLarger.size() != edgeCount || m_EdgeTriangle.size() != edgeCount)
        return false;
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        Triangle& triangle = m_Triangles[t];
        for (int i = 0; i < 3; ++i)
        {
            triangle.vertices[i] = indices[3 * t + i];
            triangle.links[i] = kBorder;
        }
        const uint32_t a = triangle.vertices[0], b = triangle.vertices[1], c = triangle.vertices[2];
        const uint32_t pairs[3][2] = {{a, b}, {a, c}, {b, c}};
        for (int e = 0; e < 3; ++e)
        {
            m_EdgeSmaller[3 * t + e] = std::min(pairs[e][0], pairs[e][1]);
            m_EdgeLarger[3 * t + e] = std::max(pairs[e][0], pairs[e][1]);
            m_EdgeTriangle[3 * t + e] = t;
        }
    }
    const bool linked = LinkEdges();
    m_EdgeSmaller.Clear();
    m_EdgeLarger.Clear();
    m_EdgeTriangle.Clear();
    m_Initialized = linked;
    return linked;
}

bool TriangleStripBuilder::LinkEdges()
{
    const auto count = static_cast<uint32_t>(m_EdgeTriangle.size());
    // Three stable sorts: records end ordered by larger vertex, then smaller, then triangle.
    RadixSorter sorter(m_Label);
    const uint32_t* ranks = sorter.Sort(m_EdgeTriangle.data(), count, false);
    if (ranks != nullptr)
        ranks = sorter.Sort(m_EdgeSmaller.data(), count, false);
    if (ranks != nullptr)
        ranks = sorter.Sort(m_EdgeLarger.data(), count, false);
    if (ranks == nullptr)
        return false;
    for (uint32_t start = 0; start < count;)
    {
        const uint32_t smaller = m_EdgeSmaller[ranks[start]];
        const uint32_t larger = m_EdgeLarger[ranks[start]];
        uint32_t end = start + 1;
        while (end < count && m_EdgeSmaller[ranks[end]] == smaller && m_EdgeLarger[ranks[end]] == larger)
            ++end;
        if (end - start > 2)
            return false;
        if (end - start == 2)
        {
            const uint32_t t0 = m_EdgeTriangle[ranks[start]];
            const uint32_t t1 = m_EdgeTriangle[ranks[start + 1]];
            const uint32_t e0 = EdgeOfVertices(m_Triangles[t0].vertices, smaller, larger);
            const uint32_t e1 = EdgeOfVertices(m_Triangles[t1].vertices, smaller, larger);
            m_Triangles[t0].links[e0] = t1 | (e1 << 30);
            m_Triangles[t1].links[e1] = t0 | (e0 << 30);
        }
        start = end;
    }
    return true;
}

bool TriangleStripBuilder::Compute(StripResult& result)
{
    result = StripResult();
    if (!m_Initialized)
        return false;
    const auto triangleCount = static_cast<uint32_t>(m_Triangles.size());
    DynamicArray<uint32_t> connectivity(m_Label);
    connectivity.ResizeUninitialized(triangleCount, false);
    m_Tags.Clear();
    m_Tags.ResizeWithValue(triangleCount, 0, false);
    if (connectivity.size() != triangleCount || m_Tags.size() != triangleCount)
        return false;
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const Triangle& triangle = m_Triangles[t];
        connectivity[t] = uint32_t(triangle.links[0] != kBorder) + uint32_t(triangle.links[1] != kBorder) +
                          uint32_t(triangle.links[2] != kBorder);
    }
    RadixSorter sorter(m_Label);
    const uint32_t* ranks = sorter.Sort(connectivity.data(), triangleCount, true);
    if (ranks == nullptr)
        return false;

    m_StripLengths.Clear();
    m_Runs.Clear();
    uint32_t stripped = 0;
    for (uint32_t i = 0; i < triangleCount && stripped < triangleCount; ++i)
    {
        if (m_Tags[ranks[i]] != 0)
            continue;
        const uint32_t added = GrowBestStrip(ranks[i]);
        if (added == 0)
            return false;
        stripped += added;
    }
    if (!ConnectAllStrips())
        return false;
    result.stripCount = m_StripLengths.GetCount() == 0 ? 0 : 1;
    result.lengths = &m_JoinedLength;
    result.indices = m_Joined.data();
    return true;
}

uint32_t TriangleStripBuilder::GrowBestStrip(uint32_t triangle)
{
    // Start edges A-B, C-A, B-C, each as (first, second) positions.
    static constexpr uint32_t kStarts[3][2] = {{0, 1}, {2, 0}, {1, 2}};
    DynamicArray<uint32_t> best(m_Label);
    DynamicArray<uint32_t> bestFaces(m_Label);
    uint32_t bestForward = 0;
    DynamicArray<uint32_t> strip(m_Label);
    DynamicArray<uint32_t> faces(m_Label);
    for (const auto& start : kStarts)
    {
        strip.Clear();
        faces.Clear();
        m_CandidateTagged.Clear();
        Track(TrackState{triangle, start[0], start[1]}, 0, strip, faces);
        const auto forward = static_cast<uint32_t>(strip.size());
        ReverseArray(strip);
        ReverseArray(faces);
        // The walk back leaves from the start triangle through its third edge: its first two
        // vertices are the forward strip's third and second.
        const uint32_t backFirst = 3 - start[0] - start[1];
        strip.ResizeUninitialized(forward - 3);
        faces.ResizeUninitialized(forward - 3);
        Track(TrackState{triangle, backFirst, start[1]}, 1, strip, faces);
        for (uint32_t tagged : m_CandidateTagged)
            m_Tags[tagged] = 0;
        if (strip.size() > best.size())
        {
            best.AssignRange(strip.begin(), strip.end());
            bestFaces.AssignRange(faces.begin(), faces.end());
            bestForward = forward;
        }
    }
    if (best.size() < 3 || bestFaces.size() != best.size() - 2)
        return 0;
    for (uint32_t face : bestFaces)
        m_Tags[face] = 1;
    const auto added = static_cast<uint32_t>(best.size() - 2);
    return AppendFixedStrip(best, bestForward) ? added : 0;
}

void TriangleStripBuilder::Track(TrackState state, uint32_t parity, DynamicArray<uint32_t>& strip,
                                 DynamicArray<uint32_t>& faces)
{
    const Triangle* current = &m_Triangles[state.triangle];
    strip.push_back(current->vertices[state.firstPosition]);
    strip.push_back(current->vertices[state.secondPosition]);
    for (;;)
    {
        const uint32_t thirdPosition = 3 - state.firstPosition - state.secondPosition;
        const uint32_t second = current->vertices[state.secondPosition];
        const uint32_t third = current->vertices[thirdPosition];
        strip.push_back(third);
        faces.push_back(state.triangle);
        if (m_Tags[state.triangle] == 0)
        {
            m_Tags[state.triangle] = 2;
            m_CandidateTagged.push_back(state.triangle);
        }
        const uint32_t link = current->links[EdgeOfPositions(state.secondPosition, thirdPosition)];
        if (link == kBorder)
            return;
        const uint32_t next = link & kTriangleBits;
        const uint32_t nextEdge = link >> 30;
        if (m_Tags[next] != 0)
            return;
        // The neighbour continues the strip only when it runs the shared edge the other way
        // round from this triangle's winding at the current parity.
        const Triangle& neighbour = m_Triangles[next];
        const uint32_t from = neighbour.vertices[kEdgeFrom[nextEdge]];
        const uint32_t to = neighbour.vertices[kEdgeTo[nextEdge]];
        if (parity == 0 ? !(from == third && to == second) : !(from == second && to == third))
            return;
        state.triangle = next;
        state.firstPosition = parity == 0 ? kEdgeTo[nextEdge] : kEdgeFrom[nextEdge];
        state.secondPosition = parity == 0 ? kEdgeFrom[nextEdge] : kEdgeTo[nextEdge];
        current = &neighbour;
        parity ^= 1;
    }
}

bool TriangleStripBuilder::AppendFixedStrip(DynamicArray<uint32_t>& strip, uint32_t forwardLength)
{
    const auto length = static_cast<uint32_t>(strip.size());
    // A strip whose forward part has an odd length would start on the wrong foot.
    if (forwardLength % 2 == 1)
    {
        if (length == 3 || length == 4)
            std::swap(strip[1], strip[2]);
        else
        {
            ReverseArray(strip);
            if ((length - forwardLength) % 2 == 1)
            {
                const uint32_t first = strip[0];
                if (strip.InsertRange(strip.begin(), &first, &first + 1) == nullptr)
                    return false;
            }
        }
    }
    for (uint32_t index : strip)
        if (!m_Runs.Append(index))
            return false;
    return m_StripLengths.Append(static_cast<uint32_t>(strip.size()));
}

bool TriangleStripBuilder::ConnectAllStrips()
{
    const uint32_t stripCount = m_StripLengths.GetCount();
    DynamicArray<uint32_t> lengths(m_Label);
    DynamicArray<uint32_t> runs(m_Label);
    lengths.ResizeUninitialized(stripCount, false);
    runs.ResizeUninitialized(m_Runs.GetCount(), false);
    if (lengths.size() != stripCount || runs.size() != m_Runs.GetCount())
        return false;
    m_StripLengths.Gather(lengths.data());
    m_Runs.Gather(runs.data());

    m_Joined.Clear();
    uint32_t total = 0;
    const uint32_t* strip = runs.data();
    for (uint32_t i = 0; i < stripCount; ++i)
    {
        const uint32_t* indices = strip;
        uint32_t length = lengths[i];
        if (i > 0)
        {
            m_Joined.push_back(m_Joined[m_Joined.size() - 1]);
            m_Joined.push_back(indices[0]);
            total += 2;
            // The strip must start on an even position to keep its winding.
            if (total % 2 == 1)
            {
                if (indices[1] == indices[0])
                {
                    ++indices;
                    --length;
                }
                else
                {
                    m_Joined.push_back(indices[0]);
                    total += 1;
                }
            }
        }
        if (m_Joined.InsertRange(m_Joined.end(), indices, indices + length) == nullptr && length != 0)
            return false;
        total += length;
        strip += lengths[i];
    }
    m_JoinedLength = total;
    return m_Joined.size() == total;
}

bool Stripify(const uint32_t* indices, uint32_t indexCount, DynamicArray<uint32_t>& out)
{
    out.Clear();
    if (indexCount == 0)
        return false;
    TriangleStripBuilder builder(kMemTempAlloc);
    StripResult result;
    if (!builder.Init(indices, indexCount / 3) || !builder.Compute(result) || result.stripCount != 1)
        return false;
    out.AssignRange(result.indices, result.indices + result.lengths[0]);
    if (out.size() != result.lengths[0])
    {
        out.Clear();
        return false;
    }
    return true;
}
