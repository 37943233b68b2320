#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the stand-in keeps between runs in its state folder: the accounts signed up, the
// classifications posted, the seed the folder was made with and the password written into the
// game's settings. Every change is in its file before the request is answered (a rename for the
// accounts, one appended line per classification), so a process killed at any moment loses
// nothing it answered. The folder is the owner's alone (0700, files 0600); passwords are kept
// as salted PBKDF2 hashes, never as they were sent.
namespace StandIn
{
struct StandInAccount
{
    std::string username;
    std::string email;
    std::string realName;
    std::string id;
    std::string apiKey;
    std::string salt;
    std::string passwordHash;
};

struct StandInPost
{
    int64_t number = 0;
    std::string subjectId;
    std::string workflowId;
    std::string userId;
    std::array<int, 5> answers{};
};

class StandInState
{
public:
    // An empty folder keeps everything in memory for this run only. A folder made with another
    // seed is refused: its posts name subjects this seed does not make.
    bool Open(const std::string& folder, uint64_t seed, std::string& error);

    // Eight letters and digits, made once per folder.
    const std::string& Password() const { return m_Password; }
    // Damaged lines met while opening, one message each.
    const std::vector<std::string>& Warnings() const { return m_Warnings; }

    const StandInAccount* FindAccount(const std::string& username) const;
    const StandInAccount* FindAccountById(const std::string& id) const;
    // A new account with a fresh id and key; false when it could not be kept.
    bool AddAccount(const std::string& username, const std::string& email, const std::string& realName,
                    const std::string& password, StandInAccount& added, std::string& error);
    static bool CheckPassword(const StandInAccount& account, const std::string& password);

    // Numbers the post and keeps it.
    bool AddPost(StandInPost& post, std::string& error);
    const std::vector<StandInPost>& Posts() const { return m_Posts; }

    // Forgets every account and post (the seed and password stay).
    bool Reset(std::string& error);

private:
    bool WriteAccounts(std::string& error);
    bool LoadAccounts(std::string& error);
    void LoadPosts();
    std::string PathOf(const char* name) const { return m_Folder + "/" + name; }

    std::string m_Folder;
    std::string m_Password;
    std::vector<StandInAccount> m_Accounts;
    std::vector<StandInPost> m_Posts;
    std::vector<std::string> m_Warnings;
    int64_t m_NextAccountNumber = 1000001;
};

// Random letters and digits from the system's random source.
std::string RandomToken(size_t length);
// Writes a whole file through a temporary beside it and a rename, readable by its owner only.
bool WritePrivateFile(const std::string& path, const std::string& text, std::string& error);
} // namespace StandIn
