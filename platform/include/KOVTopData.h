#pragma once
// What a topological operation runs with: the software configuration and an optional journal
// of the cells it makes and deletes.
#include "KOVPlatformExport.h"
#include "KOVSoftwareConfiguration.h"

class KOVTopJournal;

class KOV_PLATFORM_API KOVTopData {
 public:
  // Holds a reference on the configuration while it lives.
  explicit KOVTopData(KOVSoftwareConfiguration* configuration = nullptr,
                      KOVTopJournal* journal = nullptr);
  ~KOVTopData();
  KOVTopData(const KOVTopData&) = delete;
  KOVTopData& operator=(const KOVTopData&) = delete;

  KOVSoftwareConfiguration* GetSoftwareConfiguration() const { return _configuration; }
  KOVTopJournal* GetJournal() const { return _journal; }

 private:
  KOVSoftwareConfiguration* _configuration;
  KOVTopJournal* _journal;
};
