/*
 * Counts references and answers interface queries for an object together with the extensions bound
 * to it. An extension forwards AddRef, Release and QueryInterface to the object it extends, so the
 * group lives and dies by one count. Extensions and refusals sit in a side record made on first
 * need, which QueryInterface consults around the object's own answer. Refuse and Answer edit that
 * record through GetImpl, so an extension's pointer reaches the same one.
 */
#include "KOVBaseUnknown.h"

#include <algorithm>
#include <atomic>

#include "KOVDictionary.h"
#include "KOVOMInternal.h"
#include "KOVOMModule.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "om/ObjectPool.h"
#include "system/SharedText.h"

namespace {
// Process-wide: the release-to-zero checks count every object, whichever world made it.
std::atomic<long> liveObjects{0};

// Whether a counted refusal takes this query, counting it.
bool RefusedNow(KOVOMObjectData& data, const KOVIID& iid) {
  auto& counted = data.counted;
  auto it = std::find_if(counted.begin(), counted.end(), [&](const KOVOMCountedRefusal& refusal) {
    return refusal.iid == iid.name;
  });
  if (it == counted.end())
    return false;
  // With passes 1 and times 2, the first query goes through, the next two are refused, and the
  // second refusal erases the entry, so later queries go through again.
  if (it->passes > 0) {
    --it->passes;
    return false;
  }
  if (--it->times <= 0)
    counted.erase(it);
  return true;
}
}  // namespace

long KOVStandIn::LiveObjectCount() {
  return liveObjects.load();
}

void* KOVOMObjectData::operator new(std::size_t size) {
  void* made = KOVStandIn::AllocateObject(size);
  if (!made)
    throw std::bad_alloc();
  return made;
}

void KOVOMObjectData::operator delete(void* data, std::size_t size) noexcept {
  KOVStandIn::FreeObject(data, size);
}

// The record belongs to exactly the object passed in; callers that may hold an extension go
// through GetImpl first.
KOVOMObjectData& KOVOMAccess::Data(KOVBaseUnknown* object) {
  if (!object->_omData)
    object->_omData = new KOVOMObjectData;
  return *object->_omData;
}

KOVBaseUnknown::KOVBaseUnknown() {
  // Extensions derive from this class too, so each one made adds to the count.
  ++liveObjects;
}

void* KOVBaseUnknown::operator new(std::size_t size) {
  void* made = KOVStandIn::AllocateObject(size);
  if (!made)
    throw std::bad_alloc();
  return made;
}

void* KOVBaseUnknown::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return KOVStandIn::AllocateObject(size);
}

// The size picks the free list the block returns to, so it must fall in the same size class as the
// one allocated.
void KOVBaseUnknown::operator delete(void* object, std::size_t size) noexcept {
  KOVStandIn::FreeObject(object, size);
}

void KOVBaseUnknown::operator delete(void* object, const std::nothrow_t&) noexcept {
  KOVStandIn::FreeObjectOfUnknownSize(object);
}

KOVBaseUnknown::~KOVBaseUnknown() {
  if (_omData) {
    // Deleted directly, because Release on an extension would be forwarded back to this object,
    // already being destroyed.
    for (KOVBaseUnknown* extension : _omData->extensions)
      delete extension;
    delete _omData;
  }
  --liveObjects;
}

unsigned long KOVBaseUnknown::AddRef() {
  if (_extended)
    return _extended->AddRef();
  return ++_refCount;
}

unsigned long KOVBaseUnknown::Release() {
  if (_extended)
    return _extended->Release();
  // Kept in a local, since the member is gone after `delete this`.
  const unsigned long left = --_refCount;
  if (left == 0)
    delete this;
  return left;
}

KOVBaseUnknown* KOVBaseUnknown::GetImpl(int) {
  return _extended ? _extended : this;
}

const char* KOVBaseUnknown::IsA() const {
  return "KOVBaseUnknown";
}

int KOVBaseUnknown::IsAKindOf(const char* className) const {
  return className && std::strcmp(className, "KOVBaseUnknown") == 0;
}

void* KOVBaseUnknown::QueryOwnInterface(const KOVIID&) {
  return nullptr;
}

long KOVBaseUnknown::QueryInterface(const KOVIID& iid, void** out) {
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  // An extension answers for the object it extends, so that every interface of the object
  // can be reached from any of them.
  if (_extended)
    return _extended->QueryInterface(iid, out);

  if (_omData) {
    // Standing refusals come first, so a query they turn away uses up no counted one.
    for (const KOVOMRefusal& refusal : _omData->refused)
      if (refusal.Is(iid))
        return E_NOINTERFACE;
    if (!_omData->counted.empty() && !KOVStandIn::InsideStandIn() && RefusedNow(*_omData, iid))
      return E_NOINTERFACE;
  }
  void* found = nullptr;
  if (iid == IID_KOVBaseUnknown)
    found = this;
  if (!found)
    found = QueryOwnInterface(iid);
  if (!found && _omData) {
    for (KOVBaseUnknown* extension : _omData->extensions)
      if ((found = extension->QueryOwnInterface(iid)))
        break;
  }
  if (!found) {
    // Reached only when neither the object nor its present extensions answer.
    if (KOVComponentFactory make = KOVOMFindExtension(IsA(), iid)) {
      if (KOVBaseUnknown* extension = make()) {
        // Bound before it is asked, so that its interfaces already count on this object; the list
        // then owns it.
        KOVOMAccess::Bind(extension, this);
        KOVOMAccess::Data(this).extensions.push_back(extension);
        found = extension->QueryOwnInterface(iid);
      }
    }
  }
  if (!found)
    return E_NOINTERFACE;
  // The caller's reference is counted here even when an extension answered.
  AddRef();
  *out = found;
  return S_OK;
}

// An object and its extension compare equal, as GetImpl leads both to the extended object. Null
// equals nothing, not even null.
int KOVComCmp(KOVBaseUnknown* a, KOVBaseUnknown* b) {
  if (!a || !b)
    return 0;
  return a->GetImpl() == b->GetImpl() ? 1 : 0;
}

KOVBaseUnknown* KOVSysDynamicCast(const char* className, KOVBaseUnknown* object) {
  if (!object || !className)
    return nullptr;
  // The same pointer comes back with no reference added.
  return object->IsAKindOf(className) ? object : nullptr;
}

void KOVStandIn::Refuse(KOVBaseUnknown* object, const KOVIID& iid) {
  if (!object)
    return;
  auto& refused = KOVOMAccess::Data(object->GetImpl()).refused;
  if (std::none_of(refused.begin(), refused.end(),
                   [&](const KOVOMRefusal& refusal) { return refusal.Is(iid); }))
    refused.push_back({iid.key, &KOVStandIn::SharedName(iid.name)});
}

void KOVStandIn::Refuse(KOVBaseUnknown* object, const KOVIID& iid, int times, int passes) {
  if (!object || times <= 0)
    return;
  auto& counted = KOVOMAccess::Data(object->GetImpl()).counted;
  // A new counted refusal replaces the earlier one for that interface instead of adding to it.
  std::erase_if(counted,
                [&](const KOVOMCountedRefusal& refusal) { return refusal.iid == iid.name; });
  counted.push_back({iid.name, passes > 0 ? passes : 0, times});
}

// Lifts both kinds of refusal, standing and counted.
void KOVStandIn::Answer(KOVBaseUnknown* object, const KOVIID& iid) {
  if (!object)
    return;
  auto& data = KOVOMAccess::Data(object->GetImpl());
  auto& refused = data.refused;
  refused.EraseIf([&](const KOVOMRefusal& refusal) { return refusal.Is(iid); });
  std::erase_if(data.counted,
                [&](const KOVOMCountedRefusal& refusal) { return refusal.iid == iid.name; });
}

unsigned long KOVStandIn::RefCount(KOVBaseUnknown* object) {
  return object ? KOVOMAccess::RefCount(object) : 0;
}
