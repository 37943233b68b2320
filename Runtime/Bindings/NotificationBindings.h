#pragma once

// KestoEngine.LocalNotification and NotificationServices over the platform layer's local
// notifications (Platform/iOS/LocalNotifications.h): a script's notification holds a handle,
// scheduling goes to the application, and what the application receives is kept by the
// platform layer (Platform/iOS/ReceivedNotifications.h) until scripts clear it.
void RegisterNotificationBindings();
