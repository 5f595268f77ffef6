#pragma once
// The record of one forecast spool: the existing spool it takes over, its members, its name
// and its status text.
#include "KOVITevSpool.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dFluSpoolData {
 public:
  KOVL3dFluSpoolData();
  virtual ~KOVL3dFluSpoolData();

  void GetReferenceSpool(KOVITevSpool_var& spool);
  void SetReferenceSpool(KOVITevSpool_var& spool);
  // Appends the members to the caller's list, which is not emptied first.
  void GetSpoolMembersList(KOVListValKOVBaseUnknown_var& members);
  // An empty list changes nothing.
  void SetSpoolMembersList(const KOVListValKOVBaseUnknown_var& members);
  void GetSpoolName(KOVUnicodeString& name);
  void GetSpoolStatus(KOVUnicodeString& status);
  // An empty text changes nothing.
  void SetSpoolName(const KOVUnicodeString& name);
  void SetSpoolStatus(const KOVUnicodeString& status);
  void SpoolNameChanged();
  unsigned char IsSpoolNameChanged();

 private:
  KOVITevSpool_var _referenceSpool;
  KOVListValKOVBaseUnknown_var _members;
  KOVUnicodeString _name;
  unsigned char _nameChanged = 0;
  KOVUnicodeString _status;
};
