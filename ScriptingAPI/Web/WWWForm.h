#pragma once

#include "Kits/ClassLibrary/System/Collections/Hashtable.h"
#include "Kits/ClassLibrary/System/Text/Encoding.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// The fields of an HTTP POST, text or binary, and the body and Content-Type built from them: a
// url-encoded body while every field is text, a multipart one once a binary part was added.
// Entry i of the four lists describes field i, in the order of the Add calls.
namespace KestoEngine
{
struct WWWForm : lintra::Object
{
    LINTRA_OBJECT(WWWForm, lintra::Object)
    // The value bytes of each field (byte arrays; kept as objects, the runtime's view of a list
    // of arrays).
    lintra::List<lintra::Object*>* formData;
    lintra::List<lintra::String*>* fieldNames;
    lintra::List<lintra::String*>* fileNames;
    lintra::List<lintra::String*>* types;
    lintra::ArrayOf<uint8_t>* boundary;
    bool containsFiles;

    static constexpr int32_t kBoundaryLength = 40;

    // Draws a fresh boundary of 0-9, A-Z and a-z.
    void ctor();
    void AddField(lintra::String* fieldName, lintra::String* value);
    // A null value raises System.ArgumentNullException before anything is added.
    void AddField(lintra::String* fieldName, lintra::String* value, System::Text::Encoding* e);
    void AddField(lintra::String* fieldName, int32_t i);
    void AddBinaryData(lintra::String* fieldName, lintra::ArrayOf<uint8_t>* contents);
    // PNG contents get "<field>.png" and "image/png" when no file name or type is given, other
    // contents "<field>.dat" and "application/octet-stream". The form keeps the caller's array.
    // Null contents raise System.NullReferenceException, with the lists untouched.
    void AddBinaryData(lintra::String* fieldName, lintra::ArrayOf<uint8_t>* contents, lintra::String* fileName,
                       lintra::String* mimeType);
    // A new table with the one entry "Content-Type".
    System::Collections::Hashtable* get_headers();
    // The body, built anew on every read.
    lintra::ArrayOf<uint8_t>* get_data();
    // Entry i of formData.
    lintra::ArrayOf<uint8_t>* FieldData(int32_t i) { return static_cast<lintra::ArrayOf<uint8_t>*>(formData->get_Item(i)); }
};

void LinkWWWFormClasses();
} // namespace KestoEngine
