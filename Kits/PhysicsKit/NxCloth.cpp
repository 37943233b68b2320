#include "Kits/PhysicsKit/NxCloth.h"

#include "Kits/PhysicsKit/NxKitMemory.h"
#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Kits/PhysicsKit/NxSceneWorld.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace
{
// A stiffness of 0 would divide by zero inside the library's link solver: the weakest it gets.
constexpr float kWeakestStiffness = 1e-4f;
// Contacts are as hard as the library makes them; softness comes from the thickness.
constexpr float kContactHardness = 1.0f;
constexpr float kLeastPressureVolume = 1e-6f;

btVector3 ReadClothVec3(const void* base, uint32_t stride, uint32_t index)
{
    float value[3];
    std::memcpy(value, static_cast<const uint8_t*>(base) + static_cast<size_t>(index) * stride, sizeof(value));
    return btVector3(value[0], value[1], value[2]);
}

void WriteClothVec3(void* base, uint32_t stride, uint32_t index, const btVector3& v)
{
    const float value[3] = {v.x(), v.y(), v.z()};
    std::memcpy(static_cast<uint8_t*>(base) + static_cast<size_t>(index) * stride, value, sizeof(value));
}

void WriteClothIndex(void* base, uint32_t stride, bool sixteenBit, uint32_t index, uint32_t value)
{
    uint8_t* at = static_cast<uint8_t*>(base) + static_cast<size_t>(index) * stride;
    if (sixteenBit)
    {
        const auto narrow = static_cast<uint16_t>(value);
        std::memcpy(at, &narrow, sizeof(narrow));
    }
    else
        std::memcpy(at, &value, sizeof(value));
}

bool WithinClothUnit(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

// Whether a point given in the shape's own frame lies inside it, grown by the margin.
bool InsideAttachShape(const NxShape& shape, const btVector3& local, float margin)
{
    switch (shape.getType())
    {
    case NxShapeType::Box:
    {
        const NxVec3 half = shape.getDimensions();
        return std::fabs(local.x()) <= half.x + margin && std::fabs(local.y()) <= half.y + margin &&
               std::fabs(local.z()) <= half.z + margin;
    }
    case NxShapeType::Sphere:
        return local.length() <= shape.getRadius() + margin;
    case NxShapeType::Capsule:
    {
        const float halfHeight = shape.getHeight() * 0.5f;
        const float y = std::clamp(local.y(), -halfHeight, halfHeight);
        return (local - btVector3(0.0f, y, 0.0f)).length() <= shape.getRadius() + margin;
    }
    default:
        return local.length() <= margin;
    }
}
} // namespace

bool NxClothDesc::isValid() const
{
    if (clothMesh == nullptr || !(density > 0.0f) || !(thickness > 0.0f) || !std::isfinite(density) ||
        !std::isfinite(thickness) || !WithinClothUnit(bendingStiffness) || !WithinClothUnit(stretchingStiffness) ||
        !WithinClothUnit(dampingCoefficient) || !WithinClothUnit(friction) || collisionGroup >= kNxCollisionGroupCount ||
        !NxIsFinite(globalPose.position) || !NxIsFinite(globalPose.orientation) || !NxIsFinite(externalAcceleration))
        return false;
    if ((flags & NX_CLF_TEARABLE) != 0 && !(tearFactor > 1.0f))
        return false;
    if (pressure < 0.0f || !std::isfinite(pressure))
        return false;
    const auto particles = static_cast<uint32_t>(clothMesh->getPoints().size());
    if (meshData.verticesPosBegin != nullptr && meshData.maxVertices < particles)
        return false;
    return true;
}

NxCloth::NxCloth(NxScene& scene, const NxClothDesc& desc)
    : userData(desc.userData), m_Scene(&scene), m_Mesh(desc.clothMesh), m_Desc(desc), m_WakeCounter(desc.wakeUpCounter)
{
    ++m_Mesh->m_References;
    m_WorldInfo = NxKitNew<btSoftBodyWorldInfo>();
    m_WorldInfo->m_sparsesdf.Initialize();
    const btTransform pose = ToBullet(desc.globalPose);
    const std::vector<NxVec3>& points = m_Mesh->getPoints();
    btAlignedObjectArray<btVector3> positions;
    positions.resize(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        positions[static_cast<int>(i)] = pose * ToBullet(points[i]);
    m_Body = NxKitNew<btSoftBody>(m_WorldInfo, positions.size(), &positions[0], nullptr);
    m_Triangles = m_Mesh->getTriangles();
    std::unordered_set<uint64_t> edges;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t corners[3] = {m_Triangles[t], m_Triangles[t + 1], m_Triangles[t + 2]};
        m_Body->appendFace(static_cast<int>(corners[0]), static_cast<int>(corners[1]), static_cast<int>(corners[2]));
        for (int e = 0; e < 3; ++e)
        {
            uint32_t a = corners[e], b = corners[(e + 1) % 3];
            if (a == b)
                continue;
            if (a > b)
                std::swap(a, b);
            if (edges.insert((static_cast<uint64_t>(a) << 32) | b).second)
                m_Body->appendLink(static_cast<int>(a), static_cast<int>(b));
        }
    }
    btSoftBody::Material* bending = m_Body->appendMaterial();
    m_Body->generateBendingConstraints(2, bending);
    float area = 0.0f;
    for (int f = 0; f < m_Body->m_faces.size(); ++f)
    {
        const btSoftBody::Face& face = m_Body->m_faces[f];
        area += 0.5f * btCross(face.m_n[1]->m_x - face.m_n[0]->m_x, face.m_n[2]->m_x - face.m_n[0]->m_x).length();
    }
    m_Body->setTotalMass(std::max(desc.density * area, 1e-6f), true);
    m_Parents.resize(points.size());
    for (size_t i = 0; i < m_Parents.size(); ++i)
        m_Parents[i] = static_cast<uint32_t>(i);
    ApplyMaterials();
    m_Body->updateNormals();
    WriteMeshData();
}

NxCloth::~NxCloth()
{
    for (btCollisionObject* proxy : m_Proxies)
        NxKitDelete(proxy);
    NxKitDelete(m_Body);
    NxKitDelete(m_WorldInfo);
    --m_Mesh->m_References;
}

void NxCloth::ApplyMaterials()
{
    const uint32_t flags = m_Desc.flags;
    m_Body->m_materials[0]->m_kLST = std::max(m_Desc.stretchingStiffness, kWeakestStiffness);
    m_Body->m_materials[1]->m_kLST =
        (flags & NX_CLF_BENDING) != 0 ? std::max(m_Desc.bendingStiffness, kWeakestStiffness) : kWeakestStiffness;
    btSoftBody::Config& config = m_Body->m_cfg;
    config.kDP = (flags & NX_CLF_DAMPING) != 0 ? m_Desc.dampingCoefficient : 0.0f;
    config.kDF = m_Desc.friction;
    config.kPR = (flags & NX_CLF_PRESSURE) != 0 ? m_Desc.pressure : 0.0f;
    config.kAHR = m_Desc.attachmentResponseCoefficient;
    config.kCHR = config.kKHR = kContactHardness;
    config.piterations = static_cast<int>(std::max<uint32_t>(m_Desc.solverIterations, 1));
    m_Body->getCollisionShape()->setMargin(m_Desc.thickness);
    m_Body->updateLinkConstants();
}

void NxCloth::setBendingStiffness(float stiffness)
{
    m_Desc.bendingStiffness = std::clamp(stiffness, 0.0f, 1.0f);
    ApplyMaterials();
}

void NxCloth::setStretchingStiffness(float stiffness)
{
    m_Desc.stretchingStiffness = std::clamp(stiffness, 0.0f, 1.0f);
    ApplyMaterials();
}

void NxCloth::setDampingCoefficient(float damping)
{
    m_Desc.dampingCoefficient = std::clamp(damping, 0.0f, 1.0f);
    ApplyMaterials();
}

void NxCloth::setThickness(float thickness)
{
    if (thickness > 0.0f && std::isfinite(thickness))
        m_Desc.thickness = thickness;
    ApplyMaterials();
}

void NxCloth::setFriction(float friction)
{
    m_Desc.friction = std::clamp(friction, 0.0f, 1.0f);
    ApplyMaterials();
}

void NxCloth::setPressure(float pressure)
{
    if (pressure >= 0.0f && std::isfinite(pressure))
        m_Desc.pressure = pressure;
    ApplyMaterials();
}

void NxCloth::setAttachmentResponseCoefficient(float coefficient)
{
    m_Desc.attachmentResponseCoefficient = std::clamp(coefficient, 0.0f, 1.0f);
    ApplyMaterials();
}

void NxCloth::setFlags(uint32_t flags)
{
    m_Desc.flags = flags;
    ApplyMaterials();
}

void NxCloth::putToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0.0f;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        m_Body->m_nodes[i].m_v.setZero();
}

void NxCloth::wakeUp(float wakeCounter)
{
    m_Sleeping = false;
    m_WakeCounter = wakeCounter;
}

void NxCloth::attachToShape(const NxShape* shape, uint32_t)
{
    if (shape == nullptr || &shape->getActor().getScene() != m_Scene)
        return;
    const btTransform world = ToBullet(shape->getGlobalPose());
    const btTransform toShape = world.inverse();
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        if (node.m_battach)
            continue;
        const btVector3 local = toShape * node.m_x;
        if (!InsideAttachShape(*shape, local, m_Desc.thickness))
            continue;
        m_Attachments.push_back({shape, static_cast<uint32_t>(i), FromBullet(local)});
        node.m_im = 0.0f;
        node.m_battach = 1;
        node.m_v.setZero();
    }
    m_Body->updateLinkConstants();
}

void NxCloth::freeVertex(uint32_t vertex)
{
    for (size_t i = 0; i < m_Attachments.size(); ++i)
    {
        if (m_Attachments[i].particle != vertex)
            continue;
        btSoftBody::Node& node = m_Body->m_nodes[static_cast<int>(vertex)];
        node.m_battach = 0;
        node.m_im = node.m_area > 0.0f ? 1.0f / std::max(m_Desc.density * node.m_area, 1e-6f) : 1.0f;
        m_Attachments.erase(m_Attachments.begin() + static_cast<std::ptrdiff_t>(i));
        m_Body->updateLinkConstants();
        return;
    }
}

uint32_t NxCloth::getNumberOfParticles() const
{
    return static_cast<uint32_t>(m_Body->m_nodes.size());
}

void NxCloth::setPositions(const void* positions, uint32_t byteStride)
{
    if (positions == nullptr)
        return;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        node.m_x = node.m_q = ReadClothVec3(positions, byteStride, static_cast<uint32_t>(i));
        node.m_v.setZero();
    }
    m_Body->updateBounds();
}

void NxCloth::getPositions(void* positions, uint32_t byteStride) const
{
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        WriteClothVec3(positions, byteStride, static_cast<uint32_t>(i), m_Body->m_nodes[i].m_x);
}

void NxCloth::setConstrainPositions(const void* positions, uint32_t byteStride)
{
    m_ConstrainPositions.resize(positions != nullptr ? m_Body->m_nodes.size() : 0);
    for (size_t i = 0; i < m_ConstrainPositions.size(); ++i)
        m_ConstrainPositions[i] = FromBullet(ReadClothVec3(positions, byteStride, static_cast<uint32_t>(i)));
}

void NxCloth::setConstrainNormals(const void* normals, uint32_t byteStride)
{
    m_ConstrainNormals.resize(normals != nullptr ? m_Body->m_nodes.size() : 0);
    for (size_t i = 0; i < m_ConstrainNormals.size(); ++i)
        m_ConstrainNormals[i] = FromBullet(ReadClothVec3(normals, byteStride, static_cast<uint32_t>(i)));
}

void NxCloth::setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, uint32_t byteStride)
{
    m_Coefficients.resize(coefficients != nullptr ? m_Body->m_nodes.size() : 0);
    for (size_t i = 0; i < m_Coefficients.size(); ++i)
        std::memcpy(&m_Coefficients[i], reinterpret_cast<const uint8_t*>(coefficients) + i * byteStride,
                    sizeof(NxClothConstrainCoefficients));
}

void NxCloth::getWorldBounds(NxVec3& minimum, NxVec3& maximum) const
{
    btVector3 low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        const btVector3& x = m_Body->m_nodes[i].m_x;
        if (i == 0)
            low = high = x;
        low.setMin(x);
        high.setMax(x);
    }
    minimum = FromBullet(low);
    maximum = FromBullet(high);
}

void NxCloth::Step(float elapsed, const NxVec3& gravity)
{
    if (elapsed <= 0.0f || m_Sleeping || (m_Desc.flags & NX_CLF_STATIC) != 0)
    {
        WriteMeshData();
        return;
    }
    btVector3 acceleration = ToBullet(m_Desc.externalAcceleration);
    if ((m_Desc.flags & NX_CLF_GRAVITY) != 0)
        acceleration += ToBullet(gravity);
    m_WorldInfo->m_gravity = acceleration;
    // The library divides the pressure by the enclosed volume: a sheet that encloses none holds
    // no pressure (rather than an infinite one).
    if ((m_Desc.flags & NX_CLF_PRESSURE) != 0)
        m_Body->m_cfg.kPR = std::fabs(m_Body->getVolume()) > kLeastPressureVolume ? m_Desc.pressure : 0.0f;
    FollowAttachments();
    m_Body->predictMotion(elapsed);
    if ((m_Desc.flags & NX_CLF_DISABLE_COLLISION) == 0)
        CollideWithScene();
    m_Body->solveConstraints();
    ApplyConstraints();
    m_Body->integrateMotion();
    if ((m_Desc.flags & NX_CLF_TEARABLE) != 0)
        Tear();
    m_Body->updateNormals();
    UpdateSleep(elapsed);
    WriteMeshData();
}

void NxCloth::FollowAttachments()
{
    for (const Attachment& attachment : m_Attachments)
    {
        btSoftBody::Node& node = m_Body->m_nodes[static_cast<int>(attachment.particle)];
        node.m_x = node.m_q = ToBullet(attachment.shape->getGlobalPose()) * ToBullet(attachment.local);
        node.m_v.setZero();
    }
}

void NxCloth::CollideWithScene()
{
    // The distance field caches cells per library shape, which may have changed or gone since
    // the last step.
    m_WorldInfo->m_sparsesdf.Reset();
    const btCollisionObjectArray& objects = m_Scene->m_World->world->getCollisionObjectArray();
    size_t used = 0;
    const bool twoWay = (m_Desc.flags & NX_CLF_COLLISION_TWOWAY) != 0;
    for (int o = 0; o < objects.size(); ++o)
    {
        btCollisionObject* object = objects[o];
        const auto* actor = static_cast<const NxActor*>(object->getUserPointer());
        if (actor == nullptr || actor->readActorFlag(NX_AF_DISABLE_COLLISION))
            continue;
        btCollisionShape* made = object->getCollisionShape();
        const bool compound = made->isCompound();
        for (uint32_t s = 0; s < actor->getNbShapes(); ++s)
        {
            const NxShape& shape = *actor->getShapes()[s];
            if (shape.getFlag(NX_TRIGGER_ENABLE) || !m_Scene->getGroupCollisionFlag(m_Desc.collisionGroup, shape.getGroup()))
                continue;
            btCollisionShape* part = made;
            btTransform transform = object->getWorldTransform();
            if (compound)
            {
                auto& parts = static_cast<btCompoundShape&>(*made);
                if (static_cast<int>(s) >= parts.getNumChildShapes())
                    continue;
                part = parts.getChildShape(static_cast<int>(s));
                transform = transform * parts.getChildTransform(static_cast<int>(s));
            }
            if (!part->isConvex())
                continue;
            // Pushing bodies back is asked for by the two-way flag; otherwise a stand-in object
            // in the body's place takes the contacts, so the body never feels the cloth.
            btCollisionObject* target = object;
            if (!(twoWay && actor->isDynamic() && !compound))
            {
                if (used == m_Proxies.size())
                    m_Proxies.push_back(NxKitNew<btCollisionObject>());
                target = m_Proxies[used++];
                target->setCollisionShape(part);
                target->setWorldTransform(transform);
            }
            const btCollisionObjectWrapper wrapper(nullptr, part, target, transform, -1, static_cast<int>(s));
            m_Body->defaultCollisionHandler(&wrapper);
        }
    }
}

void NxCloth::ApplyConstraints()
{
    if (m_ConstrainPositions.empty() || m_Coefficients.empty())
        return;
    const int count = std::min<int>(m_Body->m_nodes.size(), static_cast<int>(m_ConstrainPositions.size()));
    for (int i = 0; i < count && i < static_cast<int>(m_Coefficients.size()); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        const btVector3 target = ToBullet(m_ConstrainPositions[static_cast<size_t>(i)]);
        const float limit = std::max(m_Coefficients[static_cast<size_t>(i)].maxDistance, 0.0f);
        const btVector3 away = node.m_x - target;
        const float distance = away.length();
        if (distance <= limit)
            continue;
        node.m_x = distance > 0.0f ? target + away * (limit / distance) : target;
        node.m_v = (node.m_x - node.m_q) * m_Body->m_sst.isdt;
    }
}

void NxCloth::Tear()
{
    if (!(m_Desc.tearFactor > 1.0f))
        return;
    uint32_t room = m_Desc.meshData.maxVertices;
    if (m_Desc.meshData.parentIndicesBegin != nullptr)
        room = std::min(room, m_Desc.meshData.maxParentIndices);
    if (static_cast<uint32_t>(m_Body->m_nodes.size()) >= room)
        return;
    // One particle a step: the most stretched link past the factor.
    int worst = -1;
    float worstRatio = m_Desc.tearFactor;
    const btSoftBody::Material* stretching = m_Body->m_materials[0];
    for (int l = 0; l < m_Body->m_links.size(); ++l)
    {
        const btSoftBody::Link& link = m_Body->m_links[l];
        if (link.m_material != stretching || !(link.m_rl > 0.0f))
            continue;
        const float ratio = (link.m_n[0]->m_x - link.m_n[1]->m_x).length() / link.m_rl;
        if (ratio > worstRatio)
        {
            worstRatio = ratio;
            worst = l;
        }
    }
    if (worst >= 0)
        SplitParticle(worst);
}

void NxCloth::SplitParticle(int linkIndex)
{
    btSoftBody& body = *m_Body;
    const auto indexOf = [&body](const btSoftBody::Node* node) { return static_cast<uint32_t>(node - &body.m_nodes[0]); };
    const uint32_t ends[2] = {indexOf(body.m_links[linkIndex].m_n[0]), indexOf(body.m_links[linkIndex].m_n[1])};
    const auto trianglesOf = [this](uint32_t particle) {
        return static_cast<size_t>(std::count(m_Triangles.begin(), m_Triangles.end(), particle));
    };
    const auto hasCorner = [this](size_t triangle, uint32_t particle) {
        return m_Triangles[triangle * 3] == particle || m_Triangles[triangle * 3 + 1] == particle ||
               m_Triangles[triangle * 3 + 2] == particle;
    };
    // The particle split must keep a triangle of its own after giving one away.
    uint32_t split = ends[1], keep = ends[0];
    if (trianglesOf(split) < 2)
        std::swap(split, keep);
    if (trianglesOf(split) < 2)
        return;
    const size_t triangleCount = m_Triangles.size() / 3;
    size_t moved = triangleCount;
    for (size_t t = 0; t < triangleCount && moved == triangleCount; ++t)
        if (hasCorner(t, split) && hasCorner(t, keep))
            moved = t;
    if (moved == triangleCount)
        return;
    uint32_t third = keep;
    for (int c = 0; c < 3; ++c)
        if (m_Triangles[moved * 3 + c] != split && m_Triangles[moved * 3 + c] != keep)
            third = m_Triangles[moved * 3 + c];

    const btSoftBody::Node source = body.m_nodes[static_cast<int>(split)];
    body.appendNode(source.m_x, source.m_im > 0.0f ? 1.0f / source.m_im : 0.0f);
    const auto made = static_cast<uint32_t>(body.m_nodes.size() - 1);
    btSoftBody::Node& fresh = body.m_nodes[static_cast<int>(made)];
    fresh.m_q = source.m_q;
    fresh.m_v = source.m_v;
    fresh.m_n = source.m_n;
    fresh.m_area = source.m_area;
    btSoftBody::Face& face = body.m_faces[static_cast<int>(moved)];
    for (int c = 0; c < 3; ++c)
        if (face.m_n[c] == &body.m_nodes[static_cast<int>(split)])
            face.m_n[c] = &fresh;
    for (int c = 0; c < 3; ++c)
        if (m_Triangles[moved * 3 + c] == split)
            m_Triangles[moved * 3 + c] = made;
    m_Parents.push_back(split);

    // The moved triangle's two links to the split particle go with it; the old ones stay only
    // while another triangle still holds them.
    for (uint32_t other : {keep, third})
    {
        if (other == split)
            continue;
        int old = -1;
        for (int l = 0; l < body.m_links.size() && old < 0; ++l)
        {
            const btSoftBody::Link& link = body.m_links[l];
            const uint32_t a = indexOf(link.m_n[0]), b = indexOf(link.m_n[1]);
            if (link.m_material == body.m_materials[0] && ((a == split && b == other) || (a == other && b == split)))
                old = l;
        }
        const float rest = old >= 0 ? body.m_links[old].m_rl : (source.m_x - body.m_nodes[static_cast<int>(other)].m_x).length();
        body.appendLink(static_cast<int>(made), static_cast<int>(other), body.m_materials[0]);
        body.m_links[body.m_links.size() - 1].m_rl = rest;
        bool stillHeld = false;
        for (size_t t = 0; t < triangleCount && !stillHeld; ++t)
            stillHeld = hasCorner(t, split) && hasCorner(t, other);
        if (old >= 0 && !stillHeld)
        {
            body.m_links.swap(old, body.m_links.size() - 1);
            body.m_links.pop_back();
        }
    }
    body.updateLinkConstants();
}

void NxCloth::UpdateSleep(float elapsed)
{
    if (m_Desc.sleepLinearVelocity < 0.0f)
        return;
    float fastest = 0.0f;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        fastest = std::max(fastest, m_Body->m_nodes[i].m_v.length());
    if (fastest >= m_Desc.sleepLinearVelocity)
    {
        m_WakeCounter = m_Desc.wakeUpCounter;
        return;
    }
    m_WakeCounter -= elapsed;
    if (m_WakeCounter <= 0.0f)
        putToSleep();
}

void NxCloth::WriteMeshData()
{
    const NxMeshData& data = m_Desc.meshData;
    const auto particles = static_cast<uint32_t>(m_Body->m_nodes.size());
    const uint32_t vertices = std::min(particles, data.maxVertices);
    for (uint32_t i = 0; i < vertices; ++i)
    {
        const btSoftBody::Node& node = m_Body->m_nodes[static_cast<int>(i)];
        if (data.verticesPosBegin != nullptr)
            WriteClothVec3(data.verticesPosBegin, data.verticesPosByteStride, i, node.m_x);
        if (data.verticesNormalBegin != nullptr)
            WriteClothVec3(data.verticesNormalBegin, data.verticesNormalByteStride, i, node.m_n);
    }
    if (data.numVerticesPtr != nullptr)
        *data.numVerticesPtr = vertices;
    const bool sixteenBit = (data.flags & NX_MDF_16_BIT_INDICES) != 0;
    if (data.indicesBegin != nullptr)
    {
        const uint32_t stride = data.indicesByteStride != 0 ? data.indicesByteStride : (sixteenBit ? 2u : 4u);
        const uint32_t indices = std::min(static_cast<uint32_t>(m_Triangles.size()), data.maxIndices) / 3 * 3;
        for (uint32_t i = 0; i < indices; ++i)
            WriteClothIndex(data.indicesBegin, stride, sixteenBit, i, m_Triangles[i]);
        if (data.numIndicesPtr != nullptr)
            *data.numIndicesPtr = indices;
    }
    if (data.parentIndicesBegin != nullptr)
    {
        const uint32_t stride = data.parentIndicesByteStride != 0 ? data.parentIndicesByteStride : (sixteenBit ? 2u : 4u);
        const uint32_t parents = std::min(static_cast<uint32_t>(m_Parents.size()), data.maxParentIndices);
        for (uint32_t i = 0; i < parents; ++i)
            WriteClothIndex(data.parentIndicesBegin, stride, sixteenBit, i, m_Parents[i]);
        if (data.numParentIndicesPtr != nullptr)
            *data.numParentIndicesPtr = parents;
    }
}

NxCloth* NxScene::createCloth(const NxClothDesc& desc)
{
    if (!desc.isValid())
    {
        m_SDK->getOutputStream().reportError(NXE_INVALID_PARAMETER, "createCloth: the cloth description is invalid",
                                             __FILE__, __LINE__);
        return nullptr;
    }
    auto* cloth = NxKitNew<NxCloth>(*this, desc);
    m_World->cloths.push_back(cloth);
    return cloth;
}

void NxScene::releaseCloth(NxCloth& cloth)
{
    m_World->cloths.remove(&cloth);
    NxKitDelete(&cloth);
}

uint32_t NxScene::getNbCloths() const
{
    return static_cast<uint32_t>(m_World->cloths.size());
}

NxCloth** NxScene::getCloths() const
{
    return m_World->cloths.size() > 0 ? &m_World->cloths[0] : nullptr;
}

void NxScene::StepCloths(float elapsed)
{
    const NxVec3 gravity = getGravity();
    for (int i = 0; i < m_World->cloths.size(); ++i)
        m_World->cloths[i]->Step(elapsed, gravity);
}
