#include "Tests/Network/NetServicesProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

bool NetServicesProcess::Start(const std::string& service, const std::vector<std::string>& options)
{
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0)
        return false;
    std::vector<std::string> arguments = {KESTO_NETSERVICES_PROGRAM, service, "--port", "0", "--seconds", "60"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    m_Pid = fork();
    if (m_Pid == 0)
    {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(input[1]);
        close(output[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    m_Input = input[1];
    m_Output = output[0];
    if (m_Pid < 0)
        return false;
    // The first line names the port: "<service> listening on 127.0.0.1:<port>".
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        Output();
        const size_t end = m_Text.find('\n');
        if (end == std::string::npos)
            continue;
        const size_t colon = m_Text.rfind(':', end);
        m_Port = colon == std::string::npos ? 0 : static_cast<uint16_t>(std::atoi(m_Text.c_str() + colon + 1));
        m_Text.erase(0, end + 1);
        return m_Port != 0;
    }
    return false;
}

std::string NetServicesProcess::Output()
{
    if (m_Output < 0)
        return m_Text;
    pollfd readable{m_Output, POLLIN, 0};
    while (poll(&readable, 1, 50) > 0 && (readable.revents & POLLIN) != 0)
    {
        char buffer[512];
        const ssize_t count = read(m_Output, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        m_Text.append(buffer, static_cast<size_t>(count));
        readable.revents = 0;
        readable.events = POLLIN;
        if (poll(&readable, 1, 0) <= 0)
            break;
    }
    return m_Text;
}

void NetServicesProcess::Stop()
{
    if (m_Input >= 0)
        close(m_Input);
    if (m_Pid > 0)
    {
        // Its input closed, it ends by itself within a loop turn; the signal covers a hang.
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
    }
    if (m_Output >= 0)
        close(m_Output);
    m_Pid = -1;
    m_Input = -1;
    m_Output = -1;
}
