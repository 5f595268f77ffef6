/*
 * Holds a spool name inside a notification: the constructor stores it, and GetSpoolName assigns it
 * to the string the receiver passes in.
 */
#include "KOVL3dAutoSpoolCreateNotif.h"

KOV_DEFINE_NOTIFICATION_CLASS(KOVL3dAutoSpoolCreateNotif, KOVNotification, "KOVTev3DLayout")

KOVL3dAutoSpoolCreateNotif::KOVL3dAutoSpoolCreateNotif(const KOVUnicodeString& spoolName)
    : KOVNotification(-1), _spoolName(spoolName) {}

KOVL3dAutoSpoolCreateNotif::~KOVL3dAutoSpoolCreateNotif() = default;

void KOVL3dAutoSpoolCreateNotif::GetSpoolName(KOVUnicodeString& spoolName) {
  spoolName = _spoolName;
}
