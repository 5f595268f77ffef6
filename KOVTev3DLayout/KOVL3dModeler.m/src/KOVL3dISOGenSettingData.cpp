/*
 * Keeps the path settings of the isometric output in a setting repository that all instances
 * share, since the repository pointer and the modified flag are static. Each access passes through
 * Repository(), which bundles those two with the settings name for the Repo functions. A path
 * getter first needs a repository handle, then prefers the stored path, and only then may build a
 * default below the temporary directory. Setters write the given path as it is; Commit and
 * Rollback act on the repository as a whole.
 */
#include "KOVL3dISOGenSettingData.h"

#include "HQWSysPath.h"
#include "KOVGetEnv.h"
#include "KOVL3dSettingRepository.h"
#include "KOVL3dSettingServices.h"

namespace Repo = KOVL3dSettingRepository;

KOVSysSettingRepository* KOVL3dISOGenSettingData::_ISOGenRepository = nullptr;
unsigned char KOVL3dISOGenSettingData::_ModifiedOptionRepository = 0;

namespace {

// The temporary directory with the levels appended.
KOVUnicodeString InTemp(std::initializer_list<const char*> levels) {
  KOVUnicodeString temp;
  KOVL3dSettingServices::GetKOVTempPath(temp);
  HQWSysPath path(temp);
  for (const char* level : levels)
    path.Append(KOVUnicodeString(level));
  return path.GetText();
}

// The project paths have defaults only in the environment of the isometric tools.
bool IsoEnvironment() {
  // Only the variable's presence counts; its value is not looked at.
  return KOVGetEnv("PWK_YRV_IN") != nullptr;
}

}  // namespace

KOVL3dISOGenSettingData::KOVL3dISOGenSettingData() = default;

// The base is built afresh instead of being copied, so the new object takes nothing over from the
// source's base.
KOVL3dISOGenSettingData::KOVL3dISOGenSettingData(const KOVL3dISOGenSettingData&)
    : KOVBaseUnknown() {}

KOVL3dISOGenSettingData::~KOVL3dISOGenSettingData() = default;

Repo::State KOVL3dISOGenSettingData::Repository() {
  return {"L3dISOGENSettings", _ISOGenRepository, _ModifiedOptionRepository};
}

void KOVL3dISOGenSettingData::Initialize() {
  Repo::Initialize(Repository());
}

KOVUnicodeString KOVL3dISOGenSettingData::ReadPath(const char* key) {
  return Repo::Read(Repository(), key, KOVUnicodeString());
}

void KOVL3dISOGenSettingData::WritePath(const char* key, const KOVUnicodeString& path) {
  Repo::Write(Repository(), key, path);
}

KOVUnicodeString KOVL3dISOGenSettingData::GetISOGenRootPath() {
  // Without a repository no default is offered either, even in the isometric environment.
  if (!Repo::Handle(Repository()))
    return KOVUnicodeString();
  const KOVUnicodeString path = ReadPath("L3dISOGenRootPath");
  // A stored path wins everywhere. An unset one comes back null outside the isometric environment,
  // so callers must be ready for a null path.
  if (!path.IsNull() || !IsoEnvironment())
    return path;
  return InTemp({"IsoRootProject"});
}

void KOVL3dISOGenSettingData::SetISOGenRootPath(const KOVUnicodeString& path) {
  WritePath("L3dISOGenRootPath", path);
}

KOVUnicodeString KOVL3dISOGenSettingData::GetISOGenProjectPath() {
  if (!Repo::Handle(Repository()))
    return KOVUnicodeString();
  const KOVUnicodeString path = ReadPath("L3dISOGenProjectPath");
  if (!path.IsNull() || !IsoEnvironment())
    return path;
  // The default starts from the temporary directory, not from a root path that was set: with a
  // custom root and no project path, the project still falls under IsoRootProject in the temporary
  // directory.
  return InTemp({"IsoRootProject", "IsoProject"});
}

void KOVL3dISOGenSettingData::SetISOGenProjectPath(const KOVUnicodeString& path) {
  WritePath("L3dISOGenProjectPath", path);
}

KOVUnicodeString KOVL3dISOGenSettingData::GetISOGenStylePath() {
  if (!Repo::Handle(Repository()))
    return KOVUnicodeString();
  const KOVUnicodeString path = ReadPath("L3dISOGenStylePath");
  if (!path.IsNull() || !IsoEnvironment())
    return path;
  return InTemp({"IsoRootProject", "IsoProject", "IsoStyle"});
}

void KOVL3dISOGenSettingData::SetISOGenStylePath(const KOVUnicodeString& path) {
  WritePath("L3dISOGenStylePath", path);
}

KOVUnicodeString KOVL3dISOGenSettingData::GetISOGenErrorPath() {
  if (!Repo::Handle(Repository()))
    return KOVUnicodeString();
  const KOVUnicodeString path = ReadPath("L3dISOGenErrorPath");
  // Unlike the root, project and style paths, the error log gets its default in any environment.
  if (!path.IsNull())
    return path;
  return InTemp({"ISOGenErrorLog.txt"});
}

void KOVL3dISOGenSettingData::SetISOGenErrorPath(const KOVUnicodeString& path) {
  WritePath("L3dISOGenErrorPath", path);
}

KOVUnicodeString KOVL3dISOGenSettingData::GetISOGenIRUNPath() {
  if (!Repo::Handle(Repository()))
    return KOVUnicodeString();
  // No default exists for this path; an unset one is returned just as it was read.
  return ReadPath("L3dISOGenIRUNPath");
}

void KOVL3dISOGenSettingData::SetISOGenIRUNPath(const KOVUnicodeString& path) {
  WritePath("L3dISOGenIRUNPath", path);
}

KOVSysSettingRepository* KOVL3dISOGenSettingData::GetISOGenRepositoryHandle() {
  return Repo::Handle(Repository());
}

void KOVL3dISOGenSettingData::Commit() {
  Repo::Commit(Repository());
}

void KOVL3dISOGenSettingData::Rollback() {
  Repo::Rollback(Repository());
}

unsigned char KOVL3dISOGenSettingData::GetDlgLock(const KOVString& key, KOVSettingInfo* info) {
  return Repo::GetDlgLock(Repository(), key, info);
}

void KOVL3dISOGenSettingData::SetDlgLock(const KOVString& key, int lock) {
  Repo::SetDlgLock(Repository(), key, lock);
}

void KOVL3dISOGenSettingData::SetOptionRepositoryFlag(int flag) {
  // Any non-zero flag is stored as 1, so a negative or large int is not cut down to the byte's
  // width.
  _ModifiedOptionRepository = flag ? 1 : 0;
}

double KOVL3dISOGenSettingData::ModelValue(double value) {
  // Scales down by a thousand: 2500 gives 2.5.
  return value / 1000.0;
}
