#include "Kits/Metal/MetalPipeline.h"

#include "Kits/Metal/MetalDebugLayer.h"

#include <cctype>
#include <vector>

namespace
{
struct SourceCursor
{
    const std::string& text;
    size_t position = 0;
    int line = 1;
    int column = 1;

    bool AtEnd() const { return position >= text.size(); }
    char Peek(size_t ahead = 0) const { return position + ahead < text.size() ? text[position + ahead] : '\0'; }
    void Advance()
    {
        if (text[position] == '\n')
        {
            ++line;
            column = 1;
        }
        else
            ++column;
        ++position;
    }
    std::string Where() const { return std::to_string(line) + ":" + std::to_string(column) + ": error: "; }
};

struct OpenBracket
{
    char opening, closing;
    int line, column;
};

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsStageQualifier(const std::string& word)
{
    return word == "vertex" || word == "fragment" || word == "kernel";
}
} // namespace

std::string MetalCheckLibrarySource(const std::string& source)
{
    SourceCursor cursor{source};
    std::vector<OpenBracket> open;
    bool stageFunction = false;
    bool anyCode = false;
    while (!cursor.AtEnd())
    {
        const char c = cursor.Peek();
        if (c == '\0')
            return cursor.Where() + "null character in the source";
        if (c == '/' && cursor.Peek(1) == '/')
        {
            while (!cursor.AtEnd() && cursor.Peek() != '\n')
                cursor.Advance();
            continue;
        }
        if (c == '/' && cursor.Peek(1) == '*')
        {
            const std::string where = cursor.Where();
            cursor.Advance();
            cursor.Advance();
            while (!cursor.AtEnd() && !(cursor.Peek() == '*' && cursor.Peek(1) == '/'))
                cursor.Advance();
            if (cursor.AtEnd())
                return where + "unterminated /* comment";
            cursor.Advance();
            cursor.Advance();
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)) != 0)
        {
            cursor.Advance();
            continue;
        }
        anyCode = true;
        if (c == '"' || c == '\'')
        {
            const std::string where = cursor.Where();
            cursor.Advance();
            while (!cursor.AtEnd() && cursor.Peek() != c && cursor.Peek() != '\n')
            {
                if (cursor.Peek() == '\\' && cursor.position + 1 < source.size())
                    cursor.Advance();
                cursor.Advance();
            }
            if (cursor.AtEnd() || cursor.Peek() != c)
                return where + "missing terminating " + std::string(1, c) + " character";
            cursor.Advance();
            continue;
        }
        if (IsIdentifierChar(c))
        {
            std::string word;
            while (!cursor.AtEnd() && IsIdentifierChar(cursor.Peek()))
            {
                word += cursor.Peek();
                cursor.Advance();
            }
            if (open.empty() && IsStageQualifier(word))
                stageFunction = true;
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            open.push_back({c, c == '(' ? ')' : c == '[' ? ']' : '}', cursor.line, cursor.column});
        else if (c == ')' || c == ']' || c == '}')
        {
            if (open.empty())
                return cursor.Where() + "extraneous closing '" + std::string(1, c) + "'";
            if (open.back().closing != c)
                return cursor.Where() + "expected '" + std::string(1, open.back().closing) + "'";
            open.pop_back();
        }
        cursor.Advance();
    }
    if (!open.empty())
        return std::to_string(open.back().line) + ":" + std::to_string(open.back().column) + ": error: '" +
               std::string(1, open.back().opening) + "' is never closed";
    if (!anyCode)
        return "1:1: error: empty program";
    if (!stageFunction)
        return cursor.Where() + "no vertex, fragment or kernel function";
    return {};
}

bool MTLLibrary::Declares(const std::string& name) const
{
    for (size_t at = m_Source.find(name); at != std::string::npos; at = m_Source.find(name, at + 1))
    {
        if (at > 0 && IsIdentifierChar(m_Source[at - 1]))
            continue;
        size_t next = at + name.size();
        while (next < m_Source.size() && (m_Source[next] == ' ' || m_Source[next] == '\t'))
            ++next;
        if (next < m_Source.size() && m_Source[next] == '(')
            return true;
    }
    return false;
}

MTLFunction* MTLLibrary::newFunctionWithName(const std::string& name) const
{
    if (name.empty() || !Declares(name))
        return nullptr;
    if (MetalShouldFail("newFunctionWithName:"))
        return nullptr;
    return new MTLFunction(name);
}

void MTLVertexDescriptor::setAttributeAtIndexedSubscript(const MTLVertexAttributeDescriptor* attribute,
                                                         uint32_t index)
{
    if (index >= MTLVertexDescriptorSettings::kAttributeCount)
    {
        MetalReportValidationError("attributes setObject:atIndexedSubscript: index " + std::to_string(index) +
                                   " out of range");
        return;
    }
    settings.attributes[index] = attribute != nullptr ? attribute->settings : MTLVertexAttributeSettings();
    if (attribute != nullptr)
        settings.attributeMask |= 1u << index;
    else
        settings.attributeMask &= ~(1u << index);
}

void MTLVertexDescriptor::setLayoutAtIndexedSubscript(const MTLVertexBufferLayoutDescriptor* layout, uint32_t index)
{
    if (index >= MTLVertexDescriptorSettings::kLayoutCount)
    {
        MetalReportValidationError("layouts setObject:atIndexedSubscript: index " + std::to_string(index) +
                                   " out of range");
        return;
    }
    settings.layouts[index] = layout != nullptr ? layout->settings : MTLVertexBufferLayoutSettings();
    if (layout != nullptr)
        settings.layoutMask |= 1u << index;
    else
        settings.layoutMask &= ~(1u << index);
}

void MTLRenderPipelineDescriptor::setColorAttachmentAtIndexedSubscript(
    const MTLRenderPipelineColorAttachmentDescriptor* attachment, uint32_t index)
{
    if (index >= static_cast<uint32_t>(MTLRenderPipelineSettings::kColorAttachmentCount))
    {
        MetalReportValidationError("colorAttachments setObject:atIndexedSubscript: index " + std::to_string(index) +
                                   " out of range");
        return;
    }
    settings.colorAttachments[index] =
        attachment != nullptr ? attachment->settings : MTLRenderPipelineColorAttachment();
}
