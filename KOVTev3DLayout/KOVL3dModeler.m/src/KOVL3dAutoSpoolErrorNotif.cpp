/*
 * Holds an error message inside a notification: the constructor stores it, and GetErrorMsg assigns
 * it to the string the receiver passes in.
 */
#include "KOVL3dAutoSpoolErrorNotif.h"

KOV_DEFINE_NOTIFICATION_CLASS(KOVL3dAutoSpoolErrorNotif, KOVNotification, "KOVTev3DLayout")

KOVL3dAutoSpoolErrorNotif::KOVL3dAutoSpoolErrorNotif(const KOVUnicodeString& errorMsg)
    : KOVNotification(-1), _errorMsg(errorMsg) {}

KOVL3dAutoSpoolErrorNotif::~KOVL3dAutoSpoolErrorNotif() = default;

void KOVL3dAutoSpoolErrorNotif::GetErrorMsg(KOVUnicodeString& errorMsg) {
  errorMsg = _errorMsg;
}
