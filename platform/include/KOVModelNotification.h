#pragma once
// A notification of a change made to a model object, sent through its KOVIModelEvents.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVModelNotification {
 public:
  // Holds a reference on the object for its lifetime.
  explicit KOVModelNotification(KOVBaseUnknown* object);
  KOVModelNotification(const KOVModelNotification&) = delete;
  KOVModelNotification& operator=(const KOVModelNotification&) = delete;
  virtual ~KOVModelNotification();

  KOVBaseUnknown* GetObject() const { return _object.get(); }
  virtual const char* GetNotificationName() const = 0;

 private:
  KOVBaseUnknown_var _object;
};
