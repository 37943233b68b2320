#include "Kits/Host/HostLocalNotifications.h"

#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Host/HostDevice.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostRunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <system_error>

namespace
{
using Kind = HostPropertyListValue::Kind;

std::set<std::string, std::less<>>& MissingClasses()
{
    static std::set<std::string, std::less<>> s_Missing;
    return s_Missing;
}

constexpr std::string_view kKnownClasses[] = {"UILocalNotification", "UIUserNotificationSettings"};

double WallTimeSinceReferenceDate()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count() - HostLocalNotificationService::kReferenceDateSince1970;
}

bool ReadNotification(const HostPropertyListValue& value, HostLocalNotification& notification)
{
    if (value.kind != Kind::Dictionary)
        return false;
    const HostPropertyListValue* identifier = value.Find("identifier");
    // The largest identifier would leave no next one.
    if (identifier == nullptr || identifier->kind != Kind::Integer || identifier->integer <= 0 ||
        identifier->integer == std::numeric_limits<int64_t>::max())
        return false;
    notification.identifier = static_cast<uint64_t>(identifier->integer);
    const HostPropertyListValue* fireDate = value.Find("fireDate");
    if (fireDate != nullptr && fireDate->kind == Kind::Real)
        notification.fireDate = fireDate->real;
    else if (fireDate != nullptr && fireDate->kind == Kind::Integer)
        notification.fireDate = static_cast<double>(fireDate->integer);
    else
        return false;
    if (!std::isfinite(notification.fireDate))
        return false;
    if (const HostPropertyListValue* body = value.Find("alertBody"))
    {
        if (body->kind != Kind::String)
            return false;
        notification.alertBody = body->text;
    }
    return true;
}

int SystemMajorVersion()
{
    return std::atoi(HostCurrentDevice().systemVersion.c_str());
}

HostLocalNotificationService* g_SharedOverride = nullptr;
} // namespace

bool HostClassExists(std::string_view name)
{
    if (MissingClasses().contains(name))
        return false;
    return std::find(std::begin(kKnownClasses), std::end(kKnownClasses), name) != std::end(kKnownClasses);
}

void HostSetClassAvailable(std::string_view name, bool available)
{
    if (available)
    {
        const auto found = MissingClasses().find(name);
        if (found != MissingClasses().end())
            MissingClasses().erase(found);
    }
    else
    {
        MissingClasses().emplace(name);
    }
}

void HostResetClassAvailability()
{
    MissingClasses().clear();
}

bool HostParseNotificationSchedule(const char* data, size_t size, HostNotificationScheduleFile& schedule,
                                   std::string& error)
{
    schedule = HostNotificationScheduleFile();
    HostPropertyListValue root;
    if (!HostParsePropertyListJSON(data, size, root, error))
        return false;
    const HostPropertyListValue* list = root.Find("notifications");
    const HostPropertyListValue* next = root.Find("nextIdentifier");
    if (root.kind != Kind::Dictionary || list == nullptr || list->kind != Kind::Array || next == nullptr ||
        next->kind != Kind::Integer || next->integer <= 0)
    {
        error = "not a notification schedule";
        return false;
    }
    HostNotificationScheduleFile read;
    read.nextIdentifier = static_cast<uint64_t>(next->integer);
    for (const HostPropertyListValue& element : list->elements)
    {
        HostLocalNotification notification;
        if (!ReadNotification(element, notification))
        {
            error = "notification " + std::to_string(read.notifications.size()) + " is damaged";
            return false;
        }
        // Later identifiers must not repeat one already handed out.
        read.nextIdentifier = std::max(read.nextIdentifier, notification.identifier + 1);
        read.notifications.push_back(std::move(notification));
    }
    schedule = std::move(read);
    return true;
}

std::string HostWriteNotificationSchedule(const HostNotificationScheduleFile& schedule)
{
    HostPropertyListValue root;
    root.members["nextIdentifier"] = HostPropertyListValue::MakeInteger(static_cast<int64_t>(schedule.nextIdentifier));
    HostPropertyListValue list;
    list.kind = Kind::Array;
    for (const HostLocalNotification& notification : schedule.notifications)
    {
        HostPropertyListValue element;
        element.members["identifier"] = HostPropertyListValue::MakeInteger(static_cast<int64_t>(notification.identifier));
        HostPropertyListValue fireDate;
        fireDate.kind = Kind::Real;
        fireDate.real = notification.fireDate;
        element.members["fireDate"] = fireDate;
        if (notification.alertBody)
            element.members["alertBody"] = HostPropertyListValue::MakeString(*notification.alertBody);
        list.elements.push_back(std::move(element));
    }
    root.members["notifications"] = std::move(list);
    return HostWritePropertyListJSON(root);
}

HostLocalNotificationService::HostLocalNotificationService(HostRunLoop& runLoop, std::string schedulePath)
    : m_RunLoop(&runLoop), m_Path(std::move(schedulePath))
{
    m_ReferenceAtClockZero = WallTimeSinceReferenceDate() - runLoop.GetClock().Now();
    m_SourceId = runLoop.AddSource([this] { DeliverDueNotifications(); }, [this] { return NextDueClockTime(); });
}

HostLocalNotificationService::~HostLocalNotificationService()
{
    m_RunLoop->RemoveSource(m_SourceId);
}

double HostLocalNotificationService::Now() const
{
    return m_ReferenceAtClockZero + m_RunLoop->GetClock().Now();
}

void HostLocalNotificationService::SetSchedulePath(std::string path)
{
    m_Path = std::move(path);
    m_Loaded = false;
    m_Schedule = HostNotificationScheduleFile();
}

void HostLocalNotificationService::EnsureLoaded()
{
    if (m_Loaded)
        return;
    m_Loaded = true;
    if (m_Path.empty())
        return;
    std::ifstream file(m_Path, std::ios::binary);
    if (!file)
        return;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    std::string error;
    if (HostParseNotificationSchedule(text.data(), text.size(), m_Schedule, error))
        return;
    // Kept for a look later; the schedule starts empty.
    const std::string aside = m_Path + ".damaged";
    std::error_code renameError;
    std::filesystem::rename(m_Path, aside, renameError);
    if (m_Warn)
        m_Warn("The local notification schedule " + m_Path + " is damaged (" + error + "); set aside as " + aside +
               ", the schedule starts empty");
}

void HostLocalNotificationService::Save()
{
    if (m_Path.empty())
        return;
    const std::filesystem::path path(m_Path);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::string temporary = m_Path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << HostWriteNotificationSchedule(m_Schedule);
        if (!file)
        {
            if (m_Warn)
                m_Warn("The local notification schedule cannot be written to " + temporary);
            return;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error && m_Warn)
        m_Warn("The local notification schedule cannot be replaced at " + m_Path);
}

HostLocalNotification HostLocalNotificationService::NewNotification()
{
    EnsureLoaded();
    HostLocalNotification notification;
    notification.identifier = m_Schedule.nextIdentifier++;
    return notification;
}

void HostLocalNotificationService::Schedule(const HostLocalNotification& notification)
{
    EnsureLoaded();
    std::erase_if(m_Schedule.notifications,
                  [&](const HostLocalNotification& n) { return n.identifier == notification.identifier; });
    m_Schedule.notifications.push_back(notification);
    // A stable sort keeps the scheduling order among equal dates.
    std::stable_sort(m_Schedule.notifications.begin(), m_Schedule.notifications.end(),
                     [](const HostLocalNotification& a, const HostLocalNotification& b) { return a.fireDate < b.fireDate; });
    m_Schedule.nextIdentifier = std::max(m_Schedule.nextIdentifier, notification.identifier + 1);
    Save();
}

void HostLocalNotificationService::Cancel(uint64_t identifier)
{
    EnsureLoaded();
    if (std::erase_if(m_Schedule.notifications, [&](const HostLocalNotification& n) { return n.identifier == identifier; }) > 0)
        Save();
}

void HostLocalNotificationService::CancelAll()
{
    EnsureLoaded();
    m_Schedule.notifications.clear();
    Save();
}

std::vector<HostLocalNotification> HostLocalNotificationService::GetScheduled()
{
    EnsureLoaded();
    return m_Schedule.notifications;
}

void HostLocalNotificationService::DeliverDueNotifications()
{
    EnsureLoaded();
    const double now = Now();
    std::vector<HostLocalNotification> due;
    while (!m_Schedule.notifications.empty() && m_Schedule.notifications.front().fireDate <= now)
    {
        due.push_back(std::move(m_Schedule.notifications.front()));
        m_Schedule.notifications.erase(m_Schedule.notifications.begin());
    }
    if (due.empty())
        return;
    Save();
    for (const HostLocalNotification& notification : due)
    {
        if (m_Deliver)
            m_Deliver(notification);
    }
}

double HostLocalNotificationService::NextDueClockTime()
{
    // Nothing is read from disk while the loop merely waits: an unloaded schedule is looked at
    // on the next turn.
    if (!m_Loaded)
        return HostRunLoop::kPollNow;
    if (m_Schedule.notifications.empty())
        return HostRunLoop::kNever;
    return m_Schedule.notifications.front().fireDate - m_ReferenceAtClockZero;
}

bool HostLocalNotificationService::RespondsToRegisterForRemoteNotifications() const
{
    return SystemMajorVersion() >= 8;
}

void HostLocalNotificationService::RegisterUserNotificationSettings(int32_t types)
{
    m_RegistrationCalls.push_back("registerUserNotificationSettings:" + std::to_string(types));
}

void HostLocalNotificationService::RegisterForRemoteNotifications()
{
    m_RegistrationCalls.push_back("registerForRemoteNotifications");
    AnswerRegistration();
}

void HostLocalNotificationService::RegisterForRemoteNotificationTypes(int32_t types)
{
    m_RegistrationCalls.push_back("registerForRemoteNotificationTypes:" + std::to_string(types));
    AnswerRegistration();
}

void HostLocalNotificationService::SetRemoteRegistrationToken(std::vector<uint8_t> token)
{
    m_Token = std::move(token);
    m_Error.reset();
}

void HostLocalNotificationService::SetRemoteRegistrationError(std::string description)
{
    m_Error = std::move(description);
    m_Token.reset();
}

void HostLocalNotificationService::SetRemoteRegistrationHandlers(std::function<void(const std::vector<uint8_t>&)> token,
                                                                 std::function<void(const char*)> error)
{
    m_OnToken = std::move(token);
    m_OnError = std::move(error);
}

void HostLocalNotificationService::AnswerRegistration()
{
    // The answer comes later, as the push service's would.
    m_RunLoop->PerformOnNextTurn([this, token = m_Token, error = m_Error] {
        if (token)
        {
            if (m_OnToken)
                m_OnToken(*token);
        }
        else if (m_OnError)
        {
            const std::string description = error ? *error : std::string("no push service");
            m_OnError(description.empty() ? nullptr : description.c_str());
        }
    });
}

HostLocalNotificationService& HostSharedLocalNotifications()
{
    if (g_SharedOverride != nullptr)
        return *g_SharedOverride;
    static HostLocalNotificationService s_Service(HostMainRunLoop(), std::string());
    return s_Service;
}

void HostSetSharedLocalNotifications(HostLocalNotificationService* service)
{
    g_SharedOverride = service;
}
