#pragma once
// What the two settings classes share over their repository: the handle fetched at first use
// (a failed fetch is tried again next time), reads that keep the default when the repository
// holds nothing, writes that mark the repository modified, commit, rollback and lock states.
#include "KOVSettingInfo.h"
#include "KOVString.h"
#include "KOVSysSettingRepository.h"
#include "KOVUnicodeString.h"

namespace KOVL3dSettingRepository {

// The repository's state in its class: the handle and the modified flag.
struct State {
  const char* name;
  KOVSysSettingRepository*& handle;
  unsigned char& modified;
};

inline KOVSysSettingRepository* Handle(const State& state) {
  if (!state.handle)
    state.handle = KOVSysSettingRepository::GetRepository(state.name, 0);
  return state.handle;
}

// The value read from the key, or the default; the read's result when a count is asked for.
template <class T>
T Read(const State& state, const char* key, T value, int* count = nullptr) {
  if (count)
    *count = -1;
  KOVSysSettingRepository* repository = Handle(state);
  if (!repository)
    return value;
  const int read = repository->ReadAttr(key, &value, 1);
  if (count)
    *count = read;
  return value;
}

// Writes the value; the write's result, or nothing written (0 and the flag untouched) without
// a repository. The repository is modified whatever the result unless told to count only a
// write reported done.
template <class T>
int Write(const State& state, const char* key, T value, bool onlyWhenDone = false) {
  KOVSysSettingRepository* repository = Handle(state);
  if (!repository)
    return 0;
  const int written = repository->WriteAttr(key, &value, 1);
  if (!onlyWhenDone || written > 0)
    state.modified = 1;
  return written;
}

inline void Commit(const State& state) {
  if (!state.modified)
    return;
  KOVSysSettingRepository* repository = Handle(state);
  if (!repository)
    return;
  repository->Commit(0);
  repository->SaveRepository();
  state.modified = 0;
}

inline void Rollback(const State& state) {
  if (KOVSysSettingRepository* repository = Handle(state)) {
    repository->Rollback();
    repository->Commit(0);
  }
}

inline void Initialize(const State& state) {
  if (KOVSysSettingRepository* repository = Handle(state))
    repository->Commit(0);
}

inline unsigned char GetDlgLock(const State& state, const KOVString& key, KOVSettingInfo* info) {
  unsigned char lock = 0;
  KOVSysSettingRepository* repository = Handle(state);
  if (!repository)
    return lock;
  KOVSettingInfo local;
  KOVSettingInfo* record = info ? info : &local;
  if (SUCCEEDED(repository->GetInfo(key, record, 0)) && FAILED(record->GetLock(lock))) {
    // A key without a lock state of its own is taken as unlocked.
    int value = 0;
    repository->ReadAttr(key, &value, 1);
    repository->Unlock(key);
  }
  return lock;
}

inline void SetDlgLock(const State& state, const KOVString& key, int lock) {
  KOVSysSettingRepository* repository = Handle(state);
  if (!repository)
    return;
  if (lock)
    repository->Lock(key);
  else
    repository->Unlock(key);
  state.modified = 1;
}

}  // namespace KOVL3dSettingRepository
