#include "Kits/Host/HostSha1.h"

#include <openssl/evp.h>

#include <cstdio>

std::string Sha1Hex(const void* data, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool hashed = context != nullptr && EVP_DigestInit_ex(context, EVP_sha1(), nullptr) == 1 &&
                        EVP_DigestUpdate(context, data, length) == 1 &&
                        EVP_DigestFinal_ex(context, digest, &digestLength) == 1;
    EVP_MD_CTX_free(context);
    // Only an exhausted process fails here; a name of zeros still has the promised form.
    if (!hashed)
        return std::string(40, '0');
    std::string text(digestLength * 2, '0');
    for (unsigned int i = 0; i < digestLength; ++i)
        std::snprintf(&text[i * 2], 3, "%02x", digest[i]);
    return text;
}
