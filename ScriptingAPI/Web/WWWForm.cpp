#include "ScriptingAPI/Web/WWWForm.h"

#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Web/WWWTranscoder.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(WWWForm, "KestoEngine.dll", "KestoEngine", "WWWForm", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(formData, lintra::kFieldPrivate)
    LINTRA_FIELD(fieldNames, lintra::kFieldPrivate)
    LINTRA_FIELD(fileNames, lintra::kFieldPrivate)
    LINTRA_FIELD(types, lintra::kFieldPrivate)
    LINTRA_FIELD(boundary, lintra::kFieldPrivate)
    LINTRA_FIELD(containsFiles, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD_OVERLOAD(AddField, void (Self::*)(lintra::String*, lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(AddField, void (Self::*)(lintra::String*, lintra::String*, System::Text::Encoding*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(AddField, void (Self::*)(lintra::String*, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(AddBinaryData, void (Self::*)(lintra::String*, lintra::ArrayOf<uint8_t>*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(AddBinaryData, void (Self::*)(lintra::String*, lintra::ArrayOf<uint8_t>*, lintra::String*, lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD(get_headers, lintra::kMethodPublic)
    LINTRA_METHOD(get_data, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkWWWFormClasses()
{
}

namespace
{
constexpr uint8_t kPNGSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::string_view kCRLF = "\r\n";

// Random.Range(min, max) over integers. The form binds the engine's call in a slot of its own,
// so that the boundaries it draws never decide what Random's own slot is bound to.
int32_t FormRandomRange(int32_t min, int32_t max)
{
    static int32_t (*s_Function)(int32_t, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Random::RandomRangeInt(System.Int32,System.Int32)")(min, max);
}

bool IsPNG(const lintra::ArrayOf<uint8_t>* contents)
{
    return contents->Length() > static_cast<int32_t>(sizeof(kPNGSignature)) &&
           std::memcmp(contents->Elements(), kPNGSignature, sizeof(kPNGSignature)) == 0;
}

// The UTF-8 bytes of a name (null raises, as the class library's GetBytes does).
std::string NameBytes(lintra::String* name)
{
    lintra::ArrayOf<uint8_t>* bytes = System::Text::Encoding::get_UTF8()->GetBytes(name);
    return std::string(reinterpret_cast<const char*>(bytes->Elements()), static_cast<size_t>(bytes->Length()));
}

// A header name or file name: as is when it is printable ASCII without "=?", else its
// quoted-printable encoded-word.
std::string HeaderWord(lintra::String* name)
{
    const std::string bytes = NameBytes(name);
    bool clean = bytes.find("=?") == std::string::npos;
    for (const char c : bytes)
        clean = clean && static_cast<uint8_t>(c) >= 32 && static_cast<uint8_t>(c) <= 126;
    if (clean)
        return bytes;
    std::string word = "=?";
    word += NameBytes(System::Text::Encoding::get_UTF8()->get_HeaderName());
    word += "?Q?";
    WWWTranscoder::AppendQPEncoded(word, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    word += "?=";
    return word;
}

// A body as texts and the caller's data arrays in order, copied once into the result.
struct BodyPieces
{
    struct Piece
    {
        std::string text;
        const lintra::ArrayOf<uint8_t>* data = nullptr;
    };
    std::vector<Piece> pieces;

    std::string& Text()
    {
        if (pieces.empty() || pieces.back().data != nullptr)
            pieces.emplace_back();
        return pieces.back().text;
    }
    void Data(const lintra::ArrayOf<uint8_t>* data) { pieces.push_back({{}, data}); }

    lintra::ArrayOf<uint8_t>* Join() const
    {
        size_t total = 0;
        for (const Piece& piece : pieces)
            total += piece.data != nullptr ? static_cast<size_t>(piece.data->Length()) : piece.text.size();
        auto* body = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(total));
        uint8_t* out = body->Elements();
        for (const Piece& piece : pieces)
        {
            const size_t size = piece.data != nullptr ? static_cast<size_t>(piece.data->Length()) : piece.text.size();
            if (size > 0)
                std::memcpy(out, piece.data != nullptr ? piece.data->Elements() : reinterpret_cast<const uint8_t*>(piece.text.data()), size);
            out += size;
        }
        return body;
    }
};
} // namespace

void WWWForm::ctor()
{
    formData = lintra::List<lintra::Object*>::New();
    fieldNames = lintra::List<lintra::String*>::New();
    fileNames = lintra::List<lintra::String*>::New();
    types = lintra::List<lintra::String*>::New();
    boundary = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), kBoundaryLength);
    for (int32_t i = 0; i < kBoundaryLength; ++i)
    {
        // 48..109 mapped onto 0-9, A-Z, a-z, each equally likely.
        int32_t r = FormRandomRange(48, 110);
        if (r > 57)
            r += 7;
        if (r > 90)
            r += 6;
        boundary->Elements()[i] = static_cast<uint8_t>(r);
    }
    containsFiles = false;
}

void WWWForm::AddField(lintra::String* fieldName, lintra::String* value)
{
    AddField(fieldName, value, System::Text::Encoding::get_UTF8());
}

void WWWForm::AddField(lintra::String* fieldName, int32_t i)
{
    AddField(fieldName, System::Int32Members::ToString(i));
}

void WWWForm::AddField(lintra::String* fieldName, lintra::String* value, System::Text::Encoding* e)
{
    // Everything that can raise comes before the first list grows, so the lists stay in step.
    if (value == nullptr)
        System::RaiseArgumentNull("value");
    if (e == nullptr)
        lintra::RaiseNullReference();
    lintra::ArrayOf<uint8_t>* bytes = e->GetBytes(value);
    lintra::String* type = System::StringMembers::FromUTF8("text/plain; charset=\"" + System::StringMembers::ToUTF8(e->get_WebName()) + "\"");
    fieldNames->Add(fieldName);
    fileNames->Add(nullptr);
    formData->Add(bytes);
    types->Add(type);
}

void WWWForm::AddBinaryData(lintra::String* fieldName, lintra::ArrayOf<uint8_t>* contents)
{
    AddBinaryData(fieldName, contents, nullptr, nullptr);
}

void WWWForm::AddBinaryData(lintra::String* fieldName, lintra::ArrayOf<uint8_t>* contents, lintra::String* fileName,
                            lintra::String* mimeType)
{
    // Null contents change nothing, not even the form's kind.
    if (contents == nullptr)
        lintra::RaiseNullReference();
    containsFiles = true;
    const bool png = IsPNG(contents);
    if (fileName == nullptr)
        fileName = System::StringMembers::Concat(fieldName, System::StringMembers::FromUTF8(png ? ".png" : ".dat"));
    if (mimeType == nullptr)
        mimeType = System::StringMembers::FromUTF8(png ? "image/png" : "application/octet-stream");
    fieldNames->Add(fieldName);
    fileNames->Add(fileName);
    formData->Add(contents);
    types->Add(mimeType);
}

System::Collections::Hashtable* WWWForm::get_headers()
{
    System::Collections::Hashtable* headers = System::Collections::Hashtable::New();
    lintra::String* value;
    if (containsFiles)
    {
        lintra::String* boundaryText = System::Text::Encoding::get_UTF8()->GetString(boundary);
        value = System::StringMembers::FromUTF8("multipart/form-data; boundary=\"" + System::StringMembers::ToUTF8(boundaryText) + "\"");
    }
    else
        value = System::StringMembers::FromUTF8("application/x-www-form-urlencoded");
    headers->set_Item(System::StringMembers::FromUTF8("Content-Type"), value);
    return headers;
}

lintra::ArrayOf<uint8_t>* WWWForm::get_data()
{
    BodyPieces body;
    const int32_t count = fieldNames->get_Count();
    if (!containsFiles)
    {
        std::string& text = body.Text();
        for (int32_t i = 0; i < count; ++i)
        {
            if (i > 0)
                text += '&';
            const std::string name = NameBytes(fieldNames->get_Item(i));
            WWWTranscoder::AppendURLEncoded(text, reinterpret_cast<const uint8_t*>(name.data()), name.size());
            text += '=';
            const lintra::ArrayOf<uint8_t>* value = FieldData(i);
            WWWTranscoder::AppendURLEncoded(text, value->Elements(), static_cast<size_t>(value->Length()));
        }
        return body.Join();
    }
    const std::string boundaryText(reinterpret_cast<const char*>(boundary->Elements()), static_cast<size_t>(boundary->Length()));
    for (int32_t i = 0; i < count; ++i)
    {
        std::string& text = body.Text();
        text += kCRLF;
        text += "--";
        text += boundaryText;
        text += kCRLF;
        text += "Content-Type: ";
        text += NameBytes(types->get_Item(i));
        text += kCRLF;
        text += "Content-disposition: form-data; name=\"";
        text += HeaderWord(fieldNames->get_Item(i));
        text += '"';
        if (lintra::String* fileName = fileNames->get_Item(i); fileName != nullptr)
        {
            text += "; filename=\"";
            text += HeaderWord(fileName);
            text += '"';
        }
        text += kCRLF;
        text += kCRLF;
        body.Data(FieldData(i));
    }
    std::string& closing = body.Text();
    closing += kCRLF;
    closing += "--";
    closing += boundaryText;
    closing += "--";
    closing += kCRLF;
    return body.Join();
}
} // namespace KestoEngine
