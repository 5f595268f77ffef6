#pragma once
// A callback manager: the subscribers it holds are called, in the order they subscribed, with
// each notification dispatched to it. Dispatching is synchronous; the manager takes the
// notification over and deletes it once every subscriber has seen it.
#include <functional>

#include "KOVNotification.h"
#include "KOVPlatformExport.h"
#include "KOVResult.h"

class KOVApplication;

class KOV_PLATFORM_API KOVCallbackManager {
 public:
  using Callback = std::function<void(KOVNotification*)>;

  // The subscription's number, for RemoveCallback.
  int AddCallback(Callback callback);
  void RemoveCallback(int subscription);
  // Calls the subscribers with the notification, then deletes it. The second argument is not
  // read. E_INVALIDARG for a null notification.
  long DispatchCallbacks(KOVNotification* notification, void* data);
};

// The application's default callback manager (not for the caller to delete); null when the
// application has none.
KOV_PLATFORM_API KOVCallbackManager* GetDefaultCallbackManager(KOVApplication* application);
