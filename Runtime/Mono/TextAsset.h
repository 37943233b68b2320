#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <string>

// An asset carrying a text or a blob of bytes taken over unchanged from a project file.
class TextAsset : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 49;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "TextAsset";
    static constexpr bool kIsAbstract = false;

    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void Awaken(AwakeMode) override {}
    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    // Stores the text; answers true.
    virtual bool SetScriptText(const std::string& text);
    // The setter derived classes override to process a new text.
    virtual void SetScript(const std::string& text) { SetScriptText(text); }
    // The name of the script class the text defines; empty for a plain text asset.
    virtual const std::string& GetScriptClassName() const;

    // Arbitrary bytes; UTF-8 when it is text.
    const std::string& GetScriptText() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

protected:
    std::string m_Script;
    std::string m_PathName;
};

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", 0x1);
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", 0x1);
    transfer.Align();
}
