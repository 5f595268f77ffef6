/*
 * Stores typed arrays of settings under string keys, each item kept as text beside a one-letter
 * kind. Writes go to a pending map that reads look at first; Commit copies them over the committed
 * keys, Rollback drops them, and SaveRepository puts committed keys and locks into a file. Objects
 * of mode 0 with the same name work on one shared content, so each sees the others' pending writes
 * and locks. An object of mode 1 works on its own copy, loaded when it is made.
 */
#include "KOVSysSettingRepository.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/Faults.h"
#include "settings/SettingsState.h"

using KOVStandIn::RepositoryContent;
using KOVStandIn::SettingValue;

namespace {

std::string Text(int value) {
  return std::to_string(value);
}
std::string Text(double value) {
  char buffer[32];
  // Seventeen significant digits bring a double back unchanged through strtod: 0.1 is kept as
  // 0.10000000000000001. The longest such text, with sign and exponent, is 24 characters and fits
  // the buffer.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}
std::string Text(const KOVUnicodeString& value) {
  return value.ToUtf8();
}

// Text that does not start with a number gives 0, so a malformed item reads as 0 instead of
// failing.
void Parse(const std::string& item, int& value) {
  value = static_cast<int>(std::strtol(item.c_str(), nullptr, 10));
}
void Parse(const std::string& item, double& value) {
  value = std::strtod(item.c_str(), nullptr);
}
void Parse(const std::string& item, KOVUnicodeString& value) {
  value = KOVUnicodeString(item);
}

// Pending writes are seen before the committed keys.
const SettingValue* Find(const RepositoryContent& content, const std::string& key) {
  auto pending = content.pending.find(key);
  if (pending != content.pending.end())
    return &pending->second;
  auto committed = content.committed.find(key);
  return committed != content.committed.end() ? &committed->second : nullptr;
}

// Returns how many values were filled, 0 when the key has nothing of this kind, and -1 for bad
// arguments. With three stored items, a count of 2 fills two and returns 2; a count of 5 returns 3
// and leaves the last two values as they were.
template <class T>
int Read(RepositoryContent* content, const KOVString& key, T* values, int count, char kind) {
  if (!content || !values || count <= 0 || key.IsNull())
    return -1;
  const SettingValue* found = Find(*content, key.str());
  // A pending value of another kind hides the committed one, so the result is 0 with no fallback
  // to the older value.
  if (!found || found->kind != kind || found->items.empty())
    return 0;
  int read = 0;
  for (; read < count && read < static_cast<int>(found->items.size()); ++read)
    Parse(found->items[static_cast<std::size_t>(read)], values[read]);
  return read;
}

// Replaces the key's whole value, kind included: one value written over three leaves one item.
// Returns the count, 0 when the key is locked, or -1 for bad arguments.
template <class T>
int Write(RepositoryContent* content, const KOVString& key, const T* values, int count, char kind) {
  if (!content || !values || count <= 0 || key.IsNull())
    return -1;
  auto lock = content->locks.find(key.str());
  // Unlock leaves an entry holding 0, so finding an entry is not enough; its state must be tested
  // too.
  if (lock != content->locks.end() && lock->second)
    return 0;
  SettingValue value;
  value.kind = kind;
  for (int i = 0; i < count; ++i)
    value.items.push_back(Text(values[i]));
  content->pending[key.str()] = value;
  return count;
}

}  // namespace

KOVSysSettingRepository::KOVSysSettingRepository(const KOVString& name, int mode)
    : _name(name), _mode(mode) {
  // The private copy is taken here and does not follow later changes to the file or to the shared
  // content. It starts empty when there is no settings directory.
  if (_mode == 1) {
    const std::string file = KOVStandIn::RepositoryFile(_name.str());
    _private = std::make_unique<RepositoryContent>(file.empty() ? RepositoryContent()
                                                                : KOVStandIn::LoadRepository(file));
  }
}

KOVSysSettingRepository::~KOVSysSettingRepository() = default;

// The caller owns the returned object and deletes it. In mode 0 that does not end the settings,
// which live in the world's state.
KOVSysSettingRepository* KOVSysSettingRepository::GetRepository(const KOVString& name, int mode) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::GetRepository");
  if (standInCall.Fails())
    return nullptr;
  if (name.IsNull() || (mode != 0 && mode != 1))
    return nullptr;
  return new KOVSysSettingRepository(name, mode);
}

RepositoryContent* KOVSysSettingRepository::Content() {
  if (_private)
    return _private.get();
  const std::string file = KOVStandIn::RepositoryFile(_name.str());
  // Without a settings directory, the name "Tools" gives the key "memory:Tools", so objects of
  // that name still share one content.
  const std::string key = file.empty() ? "memory:" + _name.str() : file;
  auto& repositories = KOVStandIn::SettingsStateOf().repositories;
  auto found = repositories.find(key);
  // The file is read on first use only; later calls return the content in memory, even if the file
  // has changed since.
  if (found == repositories.end())
    found = repositories
                .emplace(key, file.empty() ? RepositoryContent() : KOVStandIn::LoadRepository(file))
                .first;
  return &found->second;
}

// The kind letter must match the one the WriteAttr of the same type passes. Integers are not
// converted: a key written as integers gives 0 when read as reals.
int KOVSysSettingRepository::ReadAttr(const KOVString& key, int* values, int count) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::ReadAttr");
  if (standInCall.Fails())
    return -1;
  return Read(Content(), key, values, count, 'i');
}

int KOVSysSettingRepository::ReadAttr(const KOVString& key, double* values, int count) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::ReadAttr");
  if (standInCall.Fails())
    return -1;
  return Read(Content(), key, values, count, 'r');
}

int KOVSysSettingRepository::ReadAttr(const KOVString& key, KOVUnicodeString* values, int count) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::ReadAttr");
  if (standInCall.Fails())
    return -1;
  return Read(Content(), key, values, count, 't');
}

int KOVSysSettingRepository::WriteAttr(const KOVString& key, const int* values, int count) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::WriteAttr");
  if (standInCall.Fails())
    return -1;
  return Write(Content(), key, values, count, 'i');
}

int KOVSysSettingRepository::WriteAttr(const KOVString& key, const double* values, int count) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::WriteAttr");
  if (standInCall.Fails())
    return -1;
  return Write(Content(), key, values, count, 'r');
}

int KOVSysSettingRepository::WriteAttr(const KOVString& key, KOVUnicodeString* values, int count) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::WriteAttr");
  if (standInCall.Fails())
    return -1;
  return Write(Content(), key, static_cast<const KOVUnicodeString*>(values), count, 't');
}

// Changes memory only; the file stays as it is until SaveRepository is called.
long KOVSysSettingRepository::Commit(int) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::Commit");
  if (standInCall.Fails())
    return E_FAIL;
  RepositoryContent* content = Content();
  // A pending value replaces the committed one whole, so items of the two are not mixed.
  for (auto& [key, value] : content->pending)
    content->committed[key] = value;
  content->pending.clear();
  return S_OK;
}

// In mode 0 this drops the pending writes of every object sharing the content. Locks stay, since
// they are not pending.
long KOVSysSettingRepository::Rollback() {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::Rollback");
  if (standInCall.Fails())
    return E_FAIL;
  Content()->pending.clear();
  return S_OK;
}

// A null or empty path means the repository's own file, and the call fails when there is no
// settings directory to hold it. Pending writes are left out, so Commit has to come first for them
// to be saved.
long KOVSysSettingRepository::SaveRepository(const char* path) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::SaveRepository");
  if (standInCall.Fails())
    return E_FAIL;
  const std::string file =
      path && *path ? std::string(path) : KOVStandIn::RepositoryFile(_name.str());
  if (file.empty())
    return E_FAIL;
  return KOVStandIn::SaveRepositoryFile(*Content(), file) ? S_OK : E_FAIL;
}

long KOVSysSettingRepository::GetInfo(const KOVString& key, KOVSettingInfo* info, int) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::GetInfo");
  if (standInCall.Fails())
    return E_FAIL;
  if (!info)
    return E_INVALIDARG;
  const RepositoryContent* content = Content();
  auto lock = content->locks.find(key.str());
  const bool locked = lock != content->locks.end();
  // A key counts as known when it has a lock entry or a value, so a locked key without a value
  // still gets an answer.
  if (!locked && !Find(*content, key.str()))
    return E_FAIL;
  // The state -1 marks a key that was never locked or unlocked, and GetLock on the info then
  // fails; after Unlock the state is 0 and GetLock succeeds.
  info->SetInfo(key, locked ? lock->second : -1);
  return S_OK;
}

// Takes effect at once, without Commit, and the key need not hold a value yet.
long KOVSysSettingRepository::Lock(const KOVString& key) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::Lock");
  if (standInCall.Fails())
    return E_FAIL;
  if (key.IsNull())
    return E_INVALIDARG;
  Content()->locks[key.str()] = 1;
  return S_OK;
}

long KOVSysSettingRepository::Unlock(const KOVString& key) {
  KOVStandIn::StandInCall standInCall("KOVSysSettingRepository::Unlock");
  if (standInCall.Fails())
    return E_FAIL;
  if (key.IsNull())
    return E_INVALIDARG;
  // The entry is set to 0 rather than erased, so GetInfo can still report the key as unlocked.
  Content()->locks[key.str()] = 0;
  return S_OK;
}
