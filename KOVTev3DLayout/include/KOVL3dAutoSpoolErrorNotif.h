#pragma once
// Sent by the spool engine when spools cannot be forecast or made: the error text
// ("CannotCreateSpool", "SpoolCreationError", "SpoolNotCreated").
#include "KOVL3dModelerExport.h"
#include "KOVNotification.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dAutoSpoolErrorNotif : public KOVNotification {
  KOV_DECLARE_NOTIFICATION_CLASS(KOVL3dAutoSpoolErrorNotif)

 public:
  explicit KOVL3dAutoSpoolErrorNotif(const KOVUnicodeString& errorMsg);
  ~KOVL3dAutoSpoolErrorNotif() override;
  void GetErrorMsg(KOVUnicodeString& errorMsg);

 private:
  KOVUnicodeString _errorMsg;
};
