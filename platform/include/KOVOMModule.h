#pragma once
// The record of a library module in the object modeler. It is built at load from the
// module's registration table; the object modeler calls the table's functions (skipping
// null entries) the first time it consults its dictionary after the module has loaded, and
// again in each fresh document, whose dictionary starts without the module's entries.
#include "KOVPlatformExport.h"

class KOVOMModule;
using KOVOMRegistrationFunction = KOVOMModule* (*)();

struct KOVOMModuleInfo {
  const char* name;
  const KOVOMRegistrationFunction* first;  // first entry of the table
  const KOVOMRegistrationFunction* last;   // one past the table's last entry
};

class KOV_PLATFORM_API KOVOMModule {
 public:
  explicit KOVOMModule(const KOVOMModuleInfo& info);
  KOVOMModule(const KOVOMModule&) = delete;
  KOVOMModule& operator=(const KOVOMModule&) = delete;

  const KOVOMModuleInfo& GetInfo() const { return _info; }
  // Entries of the table that are registration functions (null entries left out).
  int GetRegistrationCount() const;
  // 1 once the registration functions have run for the current document.
  int IsRegistered() const;

  // The record of a loaded module, or null.
  static KOVOMModule* Find(const char* name);
  // Runs the registration functions of every module that has not registered yet for the
  // current document.
  static void RegisterPending();

 private:
  ~KOVOMModule() = default;  // module records live as long as the process
  KOVOMModuleInfo _info;
};
