#pragma once
// Tells the viewers that an object was shown or hidden.
#include "KOVModelNotification.h"

class KOV_PLATFORM_API KOVModifyShowAttribut : public KOVModelNotification {
 public:
  // Show attribute 0: shown, 1: hidden. Propagate 1 redraws the object's children too; mode 0
  // is the ordinary redraw.
  KOVModifyShowAttribut(KOVBaseUnknown* object, int showAttribute, int propagate, int mode);

  const char* GetNotificationName() const override { return "KOVModifyShowAttribut"; }
  int GetShowAttribute() const { return _show; }
  int GetPropagate() const { return _propagate; }
  int GetMode() const { return _mode; }

 private:
  int _show;
  int _propagate;
  int _mode;
};
