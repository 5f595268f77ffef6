#pragma once
// A file-system path built level by level with the platform's separator "/".
#include "KOVPlatformExport.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API HQWSysPath {
 public:
  HQWSysPath() = default;
  explicit HQWSysPath(const KOVUnicodeString& path) : _path(path) {}

  // Appends one level; the separator goes between unless the path is empty or already ends
  // with one. An empty level, or an armed fault, changes nothing.
  HQWSysPath& Append(const KOVUnicodeString& level);

  const KOVUnicodeString& GetText() const { return _path; }
  operator KOVUnicodeString() const { return _path; }

 private:
  KOVUnicodeString _path;
};
