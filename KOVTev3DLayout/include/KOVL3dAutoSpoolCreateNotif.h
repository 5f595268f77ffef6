#pragma once
// Sent by the spool engine when it has made a spool product: the spool's name.
#include "KOVL3dModelerExport.h"
#include "KOVNotification.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dAutoSpoolCreateNotif : public KOVNotification {
  KOV_DECLARE_NOTIFICATION_CLASS(KOVL3dAutoSpoolCreateNotif)

 public:
  explicit KOVL3dAutoSpoolCreateNotif(const KOVUnicodeString& spoolName);
  ~KOVL3dAutoSpoolCreateNotif() override;
  void GetSpoolName(KOVUnicodeString& spoolName);

 private:
  KOVUnicodeString _spoolName;
};
