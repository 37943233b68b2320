#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HostRunLoop;

// The application's local and remote notification services. A local notification is an
// instance of the platform class "UILocalNotification"; the application keeps the scheduled
// ones in a JSON file and hands each to its delivery handler once the run loop's clock has
// passed its fire date. Remote registration is answered, on the next run-loop turn, with the
// configured device token or error. Main thread.

// One "UILocalNotification". Copies share the identifier, so a copy names the original.
struct HostLocalNotification
{
    uint64_t identifier = 0;
    // Seconds since 1 January 2001, UTC.
    double fireDate = 0.0;
    std::optional<std::string> alertBody;
};

// Classes looked up by name, as the platform's runtime answers them; "UILocalNotification" and
// "UIUserNotificationSettings" exist unless a test removes them.
bool HostClassExists(std::string_view name);
void HostSetClassAvailable(std::string_view name, bool available);
void HostResetClassAvailability();

struct HostNotificationScheduleFile
{
    std::vector<HostLocalNotification> notifications;
    uint64_t nextIdentifier = 1;
};
// Reads a schedule file's text. Any byte string is accepted: false, with the reason, for text
// that is not a schedule (the result is then empty).
bool HostParseNotificationSchedule(const char* data, size_t size, HostNotificationScheduleFile& schedule,
                                   std::string& error);
std::string HostWriteNotificationSchedule(const HostNotificationScheduleFile& schedule);

class HostLocalNotificationService
{
public:
    static constexpr const char* kScheduleFileName = "LocalNotifications.json";
    // Seconds from 1 January 1970 to 1 January 2001.
    static constexpr double kReferenceDateSince1970 = 978307200.0;

    // schedulePath: where the schedule lives; empty keeps it in memory only. The service adds
    // itself to the run loop as the source that delivers due notifications.
    HostLocalNotificationService(HostRunLoop& runLoop, std::string schedulePath);
    ~HostLocalNotificationService();
    HostLocalNotificationService(const HostLocalNotificationService&) = delete;
    HostLocalNotificationService& operator=(const HostLocalNotificationService&) = delete;

    // Where the schedule lives from now on; it is read again on next use.
    void SetSchedulePath(std::string path);
    const std::string& GetSchedulePath() const { return m_Path; }

    // Seconds since the reference date when the run loop's clock reads 0; by default the
    // wall time at construction minus the clock's reading then.
    void SetReferenceTimeAtClockZero(double seconds) { m_ReferenceAtClockZero = seconds; }
    double Now() const;

    // Warnings (a damaged schedule set aside, a schedule that cannot be written).
    void SetWarningHandler(std::function<void(const std::string&)> handler) { m_Warn = std::move(handler); }
    void SetDeliveryHandler(std::function<void(const HostLocalNotification&)> handler) { m_Deliver = std::move(handler); }

    // A new notification: a fresh identifier, no fire date, no body.
    HostLocalNotification NewNotification();
    // Scheduling the same notification again replaces it.
    void Schedule(const HostLocalNotification& notification);
    void Cancel(uint64_t identifier);
    void CancelAll();
    // Copies, in fire-date order (ties in scheduling order).
    std::vector<HostLocalNotification> GetScheduled();
    // Whether the application answers scheduledLocalNotifications (and cancels all).
    bool RespondsToScheduledLocalNotifications() const { return m_RespondsToScheduled; }
    void SetRespondsToScheduledLocalNotifications(bool responds) { m_RespondsToScheduled = responds; }

    // Hands every notification whose fire date has passed to the delivery handler, oldest
    // first, after taking it off the schedule.
    void DeliverDueNotifications();

    // Remote registration. System 8 and later answer registerForRemoteNotifications.
    bool RespondsToRegisterForRemoteNotifications() const;
    void RegisterUserNotificationSettings(int32_t types);
    void RegisterForRemoteNotifications();
    void RegisterForRemoteNotificationTypes(int32_t types);
    // What the push service answers; without either, registration answers the error
    // "no push service".
    void SetRemoteRegistrationToken(std::vector<uint8_t> token);
    // An empty description answers an error without one.
    void SetRemoteRegistrationError(std::string description);
    void SetRemoteRegistrationHandlers(std::function<void(const std::vector<uint8_t>&)> token,
                                       std::function<void(const char* description)> error);
    // The calls made, in order ("registerUserNotificationSettings:7", "registerForRemoteNotifications",
    // "registerForRemoteNotificationTypes:7"), for tests and the log.
    const std::vector<std::string>& GetRegistrationCalls() const { return m_RegistrationCalls; }

private:
    void EnsureLoaded();
    void Save();
    double NextDueClockTime();
    void AnswerRegistration();

    HostRunLoop* m_RunLoop;
    std::string m_Path;
    double m_ReferenceAtClockZero = 0.0;
    uint32_t m_SourceId = 0;
    bool m_Loaded = false;
    bool m_RespondsToScheduled = true;
    HostNotificationScheduleFile m_Schedule;
    std::function<void(const std::string&)> m_Warn;
    std::function<void(const HostLocalNotification&)> m_Deliver;
    std::optional<std::vector<uint8_t>> m_Token;
    std::optional<std::string> m_Error;
    std::function<void(const std::vector<uint8_t>&)> m_OnToken;
    std::function<void(const char*)> m_OnError;
    std::vector<std::string> m_RegistrationCalls;
};

// The process's service, on the main run loop; its schedule stays in memory until the shell
// gives it a file at launch. A test may put its own in place (null returns to the process's one).
HostLocalNotificationService& HostSharedLocalNotifications();
void HostSetSharedLocalNotifications(HostLocalNotificationService* service);
