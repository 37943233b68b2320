#include "Tools/ServiceStandIn/StandInState.h"

#include "Kits/Host/HostBundlePropertyList.h"
#include "Tools/ServiceStandIn/JsonWriter.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace StandIn
{
namespace
{
constexpr const char* kSeedFile = "seed";
constexpr const char* kPasswordFile = "password";
constexpr const char* kAccountsFile = "accounts.json";
constexpr const char* kPostsFile = "classifications.log";
constexpr size_t kPasswordLength = 8;
constexpr int kHashIterations = 20000;
constexpr size_t kHashBytes = 32;

using Value = HostPropertyListValue;

std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream read;
    read << file.rdbuf();
    text = read.str();
    return true;
}

std::string Hex(const unsigned char* bytes, size_t count)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 15]);
    }
    return text;
}

std::string HashPassword(const std::string& password, const std::string& salt)
{
    unsigned char hash[kHashBytes];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kHashIterations, EVP_sha256(), static_cast<int>(kHashBytes), hash) != 1)
        return std::string();
    return Hex(hash, kHashBytes);
}

std::string Text(const Value& object, const char* key)
{
    const Value* value = object.Find(key);
    return value != nullptr && value->kind == Value::Kind::String ? value->text : std::string();
}

int64_t Integer(const Value& object, const char* key, int64_t fallback)
{
    const Value* value = object.Find(key);
    return value != nullptr && value->kind == Value::Kind::Integer ? value->integer : fallback;
}
} // namespace

std::string RandomToken(size_t length)
{
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    constexpr size_t kAlphabetSize = sizeof(kAlphabet) - 1;
    std::string token;
    while (token.size() < length)
    {
        unsigned char bytes[64];
        const ssize_t got = getrandom(bytes, sizeof(bytes), 0);
        if (got <= 0)
            continue;
        for (ssize_t i = 0; i < got && token.size() < length; ++i)
            // Bytes past the last whole multiple of the alphabet would favour its first letters.
            if (bytes[i] < 256 - 256 % kAlphabetSize)
                token.push_back(kAlphabet[bytes[i] % kAlphabetSize]);
    }
    return token;
}

bool WritePrivateFile(const std::string& path, const std::string& text, std::string& error)
{
    const std::string temporary = path + ".writing";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        error = SystemError("cannot write \"" + temporary + "\"");
        return false;
    }
    fchmod(fd, 0600);
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t now = write(fd, text.data() + written, text.size() - written);
        if (now <= 0)
        {
            error = SystemError("cannot write \"" + temporary + "\"");
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(now);
    }
    if (close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = SystemError("cannot put \"" + path + "\" in place");
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool StandInState::Open(const std::string& folder, uint64_t seed, std::string& error)
{
    m_Folder = folder;
    m_Accounts.clear();
    m_Posts.clear();
    m_Warnings.clear();
    if (folder.empty())
    {
        m_Password = RandomToken(kPasswordLength);
        return true;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        error = SystemError("cannot make the state folder \"" + folder + "\"");
        return false;
    }
    struct stat status{};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    {
        error = "the state folder \"" + folder + "\" is not a folder";
        return false;
    }
    const std::string seedText = std::to_string(seed);
    std::string stored;
    if (ReadWholeFile(PathOf(kSeedFile), stored))
    {
        if (stored != seedText)
        {
            error = "the state folder \"" + folder + "\" was made with seed " + stored + ", not " + seedText +
                    "; start with that seed or another folder";
            return false;
        }
    }
    else if (!WritePrivateFile(PathOf(kSeedFile), seedText, error))
        return false;
    if (!ReadWholeFile(PathOf(kPasswordFile), m_Password) || m_Password.size() != kPasswordLength)
    {
        if (!m_Password.empty())
            m_Warnings.push_back("the kept password was damaged; a new one is made");
        m_Password = RandomToken(kPasswordLength);
        if (!WritePrivateFile(PathOf(kPasswordFile), m_Password, error))
            return false;
    }
    if (!LoadAccounts(error))
        return false;
    LoadPosts();
    return true;
}

bool StandInState::LoadAccounts(std::string& error)
{
    std::string text;
    if (!ReadWholeFile(PathOf(kAccountsFile), text))
        return true;
    Value root;
    std::string problem;
    if (!HostParsePropertyListJSON(text.data(), text.size(), root, problem))
    {
        // Nothing is thrown away: the file stays for its owner to look at.
        error = "the accounts file \"" + PathOf(kAccountsFile) + "\" is damaged (" + problem + ")";
        return false;
    }
    m_NextAccountNumber = Integer(root, "next_id", m_NextAccountNumber);
    if (const Value* accounts = root.Find("accounts"); accounts != nullptr && accounts->kind == Value::Kind::Array)
        for (const Value& entry : accounts->elements)
        {
            StandInAccount account;
            account.username = Text(entry, "username");
            account.email = Text(entry, "email");
            account.realName = Text(entry, "real_name");
            account.id = Text(entry, "id");
            account.apiKey = Text(entry, "api_key");
            account.salt = Text(entry, "salt");
            account.passwordHash = Text(entry, "hash");
            if (!account.username.empty() && !account.id.empty())
                m_Accounts.push_back(std::move(account));
        }
    return true;
}

void StandInState::LoadPosts()
{
    std::ifstream file(PathOf(kPostsFile), std::ios::binary);
    size_t lineNumber = 0;
    for (std::string line; std::getline(file, line);)
    {
        ++lineNumber;
        Value entry;
        std::string problem;
        const Value* answers = nullptr;
        if (HostParsePropertyListJSON(line.data(), line.size(), entry, problem))
            answers = entry.Find("answers");
        if (answers == nullptr || answers->kind != Value::Kind::Array || answers->elements.size() != 5)
        {
            // A line cut short by a kill in the middle of its write.
            m_Warnings.push_back(PathOf(kPostsFile) + " line " + std::to_string(lineNumber) + " is damaged and skipped");
            continue;
        }
        StandInPost post;
        post.number = Integer(entry, "number", 0);
        post.subjectId = Text(entry, "subject_id");
        post.workflowId = Text(entry, "workflow_id");
        post.userId = Text(entry, "user_id");
        for (size_t i = 0; i < 5; ++i)
            post.answers[i] = answers->elements[i].kind == Value::Kind::Integer
                                  ? static_cast<int>(answers->elements[i].integer)
                                  : 0;
        m_Posts.push_back(std::move(post));
    }
}

bool StandInState::WriteAccounts(std::string& error)
{
    if (m_Folder.empty())
        return true;
    JsonWriter json;
    json.BeginObject();
    json.Member("next_id", m_NextAccountNumber);
    json.Key("accounts").BeginArray();
    for (const StandInAccount& account : m_Accounts)
    {
        json.BeginObject();
        json.Member("username", account.username).Member("email", account.email);
        json.Member("real_name", account.realName).Member("id", account.id).Member("api_key", account.apiKey);
        json.Member("salt", account.salt).Member("hash", account.passwordHash);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return WritePrivateFile(PathOf(kAccountsFile), json.Text() + "\n", error);
}

const StandInAccount* StandInState::FindAccount(const std::string& username) const
{
    for (const StandInAccount& account : m_Accounts)
        if (account.username == username)
            return &account;
    return nullptr;
}

const StandInAccount* StandInState::FindAccountById(const std::string& id) const
{
    for (const StandInAccount& account : m_Accounts)
        if (account.id == id)
            return &account;
    return nullptr;
}

bool StandInState::AddAccount(const std::string& username, const std::string& email, const std::string& realName,
                              const std::string& password, StandInAccount& added, std::string& error)
{
    StandInAccount account;
    account.username = username;
    account.email = email;
    account.realName = realName;
    account.id = std::to_string(m_NextAccountNumber);
    account.apiKey = RandomToken(32);
    account.salt = RandomToken(16);
    account.passwordHash = HashPassword(password, account.salt);
    if (account.passwordHash.empty())
    {
        error = "the password could not be hashed";
        return false;
    }
    m_Accounts.push_back(account);
    ++m_NextAccountNumber;
    if (!WriteAccounts(error))
    {
        m_Accounts.pop_back();
        --m_NextAccountNumber;
        return false;
    }
    added = std::move(account);
    return true;
}

bool StandInState::CheckPassword(const StandInAccount& account, const std::string& password)
{
    const std::string hash = HashPassword(password, account.salt);
    // Compared in constant time, so the answer's timing says nothing of the hash.
    return !hash.empty() && hash.size() == account.passwordHash.size() &&
           CRYPTO_memcmp(hash.data(), account.passwordHash.data(), hash.size()) == 0;
}

bool StandInState::AddPost(StandInPost& post, std::string& error)
{
    post.number = m_Posts.empty() ? 1 : m_Posts.back().number + 1;
    if (!m_Folder.empty())
    {
        JsonWriter json;
        json.BeginObject();
        json.Member("number", post.number).Member("subject_id", post.subjectId);
        json.Member("workflow_id", post.workflowId).Member("user_id", post.userId);
        json.Key("answers").BeginArray();
        for (const int answer : post.answers)
            json.Integer(answer);
        json.EndArray();
        json.EndObject();
        const std::string line = json.Text() + "\n";
        const int fd = open(PathOf(kPostsFile).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // One write of the whole line: a kill leaves it whole or, at worst, a cut last line
        // that the next start skips.
        const bool written = fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        if (fd >= 0)
            close(fd);
        if (!written)
        {
            error = SystemError("cannot keep the classification in \"" + PathOf(kPostsFile) + "\"");
            return false;
        }
    }
    m_Posts.push_back(post);
    return true;
}

bool StandInState::Reset(std::string& error)
{
    m_Accounts.clear();
    m_Posts.clear();
    if (m_Folder.empty())
        return true;
    if (unlink(PathOf(kPostsFile).c_str()) != 0 && errno != ENOENT)
    {
        error = SystemError("cannot remove \"" + PathOf(kPostsFile) + "\"");
        return false;
    }
    return WriteAccounts(error);
}
} // namespace StandIn
