#include "Kits/Host/HostURLLoader.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace
{
class FailureDelegate : public HostURLDelegate
{
public:
    void OnResponse(int, uint64_t, const std::string*) override { responded = true; }
    void OnHTTPError(int, const char*) override { responded = true; }
    void OnData(size_t, uint64_t) override {}
    void OnBodySent(uint64_t, uint64_t) override {}
    void OnFinished() override { ended = true; }
    void OnFailed(const char* text) override
    {
        failure = text;
        ended = true;
    }

    bool responded = false;
    bool ended = false;
    std::string failure;
};

bool Accepts(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

// A TLS server on the loopback with a certificate made for this run and trusted by nobody.
class SelfSignedServer
{
public:
    SelfSignedServer()
    {
        char pattern[] = "/tmp/kesto-tls-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_Folder = pattern;
        const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                                 "-subj /CN=127.0.0.1 -keyout '" +
                                 m_Folder + "/key.pem' -out '" + m_Folder + "/cert.pem' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return;
        port = UnusedLoopbackPort();
        const std::string accept = "127.0.0.1:" + std::to_string(port);
        const std::string cert = m_Folder + "/cert.pem";
        const std::string key = m_Folder + "/key.pem";
        const char* arguments[] = {"openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(),
                                   "-cert",   cert.c_str(), "-key", key.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_Child, "openssl", &actions, nullptr, const_cast<char**>(arguments), environ) != 0)
            m_Child = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Ready once it accepts; each round waits a little on the socket, never a fixed sleep.
        for (int round = 0; round < 500 && m_Child > 0 && !Accepts(port); ++round)
            poll(nullptr, 0, 10);
        ready = m_Child > 0 && Accepts(port);
    }
    ~SelfSignedServer()
    {
        if (m_Child > 0)
        {
            kill(m_Child, SIGTERM);
            waitpid(m_Child, nullptr, 0);
        }
        if (!m_Folder.empty())
            std::system(("rm -rf '" + m_Folder + "'").c_str());
    }

    bool ready = false;
    uint16_t port = 0;

private:
    std::string m_Folder;
    pid_t m_Child = -1;
};

TEST(HostURLSecure, AnUntrustedCertificateIsRefused)
{
    SelfSignedServer server;
    if (!server.ready)
        GTEST_SKIP() << "no openssl command to run a TLS server";
    HostURLLoader loader;
    FailureDelegate delegate;
    HostURLRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(server.port) + "/";
    HostURLConnection* connection = loader.Start(request, &delegate);
    for (int round = 0; round < 1000 && !delegate.ended; ++round)
        loader.Pump(10);
    ASSERT_TRUE(delegate.ended);
    EXPECT_FALSE(delegate.responded);
    EXPECT_NE(delegate.failure.find("certificate"), std::string::npos) << delegate.failure;
    loader.Destroy(connection);
}
} // namespace
