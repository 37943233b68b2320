#pragma once

#include "Runtime/Gfx/TextureID.h"

#include <cstdint>
#include <vector>

class ShaderPropertySheet;

// Per-draw property overrides (a renderer's own values over its material's): floats, vectors,
// colours, matrices and textures in one array of four-float rows and one entry per property.
class ShaderPropertyBlock
{
public:
    enum class Kind : uint8_t
    {
        Float,
        Vector,
        Matrix,
        Texture,
    };

    struct Entry
    {
        int32_t nameID;
        Kind kind;
        uint8_t rows;    // four-float rows the value takes
        uint16_t first;  // its first row
        TextureDimension dimension; // textures only
    };

    // Appending: an ID may appear more than once; the last entry wins when applied.
    void AddFloat(int32_t nameID, float value);
    void AddVector(int32_t nameID, const float value[4]);
    // Stored linear in a linear project.
    void AddColor(int32_t nameID, const float value[4]);
    void AddMatrix(int32_t nameID, const float value[16]);

    // Replacing: the entry of the same ID is overwritten, else one is appended (starting as
    // zeros); an entry of the same ID of another kind or size logs "The material property is
    // different from already stored property." and changes nothing.
    void SetFloat(int32_t nameID, float value);
    void SetVector(int32_t nameID, const float value[4]);
    void SetVectorComponent(int32_t nameID, int component, float value);
    // Converted to linear space in a linear project.
    void SetColorComponent(int32_t nameID, int component, float value);
    void SetTexture(int32_t nameID, TextureDimension dimension, TextureID texture);

    // Lookups by ID: null when absent or of another kind.
    const float* FindFloat(int32_t nameID) const;
    const float* FindVector(int32_t nameID) const;
    // A colour entry back in gamma space in a linear project; false when absent.
    bool GetColor(int32_t nameID, float out[4]) const;
    bool GetTexture(int32_t nameID, TextureID& outTexture) const;

    // Empties the block by clearing its two counts; the room is kept.
    void Clear()
    {
        m_Entries.clear();
        m_Rows.clear();
    }
    bool IsEmpty() const { return m_Entries.empty(); }
    size_t GetEntryCount() const { return m_Entries.size(); }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

    // Writes every entry over the sheet, in order.
    void ApplyTo(ShaderPropertySheet& sheet) const;

private:
    struct Row
    {
        float v[4];
    };
    Entry* Find(int32_t nameID);
    const Entry* Find(int32_t nameID) const;
    // The entry of the ID when it has the kind and size, a new zeroed one when absent, null
    // (after the error) for a mismatch.
    Entry* FindOrAdd(int32_t nameID, Kind kind, int rows);
    void Append(int32_t nameID, Kind kind, const float* values, int rows);

    std::vector<Entry> m_Entries;
    std::vector<Row> m_Rows;
};
