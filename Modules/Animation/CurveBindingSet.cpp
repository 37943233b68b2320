#include "Modules/Animation/CurveBindingSet.h"

#include <cstring>

uint32_t ComputeCurveNameHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
        const uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

void CurveBindingKey::ComputeHash(CurveBindingKey& key)
{
    const uint32_t hash = ComputeCurveNameHash(key.path) ^ 4u ^ ComputeCurveNameHash(key.attribute);
    key.hash = hash < 2 ? 2 : hash;
}

bool CurveBindingKeyEqual::operator()(const CurveBindingKey& a, const CurveBindingKey& b) const
{
    return a.hash == b.hash && a.classID == b.classID && a.script == b.script && std::strcmp(a.path, b.path) == 0 &&
           std::strcmp(a.attribute, b.attribute) == 0;
}

CurveBindingSet::CurveBindingSet()
{
    CurveBindingKey empty;
    empty.classID = -1;
    empty.hash = CurveBindingKey::kEmptyHash;
    m_Map.set_empty_key(empty);
    CurveBindingKey deleted = empty;
    deleted.hash = CurveBindingKey::kDeletedHash;
    m_Map.set_deleted_key(deleted);
    m_Map.resize(kInitialRoom);
}

int32_t CurveBindingSet::Insert(const CurveBindingKey& key)
{
    const auto [slot, inserted] = m_Map.insert({key, static_cast<int32_t>(m_Map.size())});
    return slot->second;
}

std::optional<int32_t> CurveBindingSet::Find(const CurveBindingKey& key) const
{
    const auto found = m_Map.find(key);
    if (found == m_Map.end())
        return std::nullopt;
    return found->second;
}
