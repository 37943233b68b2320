#pragma once

#include <cstdint>
#include <string>

// Shader keywords: names that select shader variants, each one bit of a 64-bit mask. The first
// five are the light types the render loops set per light.
constexpr int kMaxShaderKeywords = 64;

enum BuiltinShaderKeyword : int
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordDirectionalCookie = 2,
    kKeywordPoint = 3,
    kKeywordPointCookie = 4,
};

// A set of enabled keywords.
class ShaderKeywordSet
{
public:
    void Enable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            m_Mask |= uint64_t(1) << index;
    }
    void Disable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            m_Mask &= ~(uint64_t(1) << index);
    }
    bool IsEnabled(int index) const
    {
        return index >= 0 && index < kMaxShaderKeywords && (m_Mask & (uint64_t(1) << index)) != 0;
    }
    void Reset() { m_Mask = 0; }
    uint64_t GetMask() const { return m_Mask; }
    void SetMask(uint64_t mask) { m_Mask = mask; }
    bool operator==(const ShaderKeywordSet& other) const { return m_Mask == other.m_Mask; }

private:
    uint64_t m_Mask = 0;
};

// The keyword's bit, added when new; -1 with an error when all 64 are taken, or for an empty name.
int FindOrAddShaderKeyword(const std::string& name);
// The bit of a known keyword without adding it; -1 when unknown.
int FindShaderKeyword(const std::string& name);
// The name of a bit; empty when no keyword has it.
const std::string& GetShaderKeywordName(int index);
int GetShaderKeywordCount();

// The keywords enabled for everything drawn (the render loops' light keywords among them).
ShaderKeywordSet& GetGlobalShaderKeywords();

// Space-separated keyword names to a set (unknown names are added) and back.
ShaderKeywordSet ParseShaderKeywords(const std::string& names);
std::string ShaderKeywordsToString(const ShaderKeywordSet& set);
