#pragma once
// A spool: a prefabricated piece of piping built in a shop. It works in a mode (1 ignored, 2
// link mode, others the modes that hold members) and lists its members for a mode.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVITevSpool);

class KOV_PLATFORM_API KOVITevSpool : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSpool, KOVBaseUnknown)

 public:
  virtual long GetMode(int& mode) = 0;
  // Appends the spool's members for the mode (one reference each).
  virtual long ListMembers(int mode, KOVListValKOVBaseUnknown_var& members) = 0;
  // Takes the object out of the spool; E_FAIL when it is no member.
  virtual long RemoveMember(KOVBaseUnknown* member) = 0;
  // Clears what the spool keeps of its members before the spool itself goes away.
  virtual long CleanUp() = 0;
  // The object becomes a member, the spool its owner. The option is not read. E_INVALIDARG for
  // null; E_FAIL for an object without a physical view or one already a member.
  virtual long AddMember(KOVBaseUnknown* member, int option) = 0;
  // The objects become members in order, as AddMember makes them; the first refused ends the
  // call with E_FAIL (those before it stay members).
  virtual long AddMembers(const KOVListPtrKOVBaseUnknown& members, int option) = 0;
  // The spool keeps no member it was given, and owns none of them any more. A spool in the
  // product tree keeps its children: they lie under it.
  virtual long RemoveAllMembers() = 0;
};
KOV_DECLARE_VAR(KOVITevSpool);
