// The occurrence wrapper: a held occurrence and the three views the services ask of it.
#include "KOVIPLMNavOccurrence.h"
#include "KOVPLMOccurrenceWrapper.h"
#include "control/Faults.h"

// Null is accepted: the wrapper then holds nothing, IsValid answers false and the getters answer
// E_FAIL.
KOVPLMOccurrenceWrapper::KOVPLMOccurrenceWrapper(KOVBaseUnknown* occurrence)
    : _occurrence(occurrence) {
  if (_occurrence)
    _occurrence->AddRef();
}

// Delegates to the other constructor, so the copy takes its own reference there.
KOVPLMOccurrenceWrapper::KOVPLMOccurrenceWrapper(const KOVPLMOccurrenceWrapper& other)
    : KOVPLMOccurrenceWrapper(other._occurrence) {}

KOVPLMOccurrenceWrapper& KOVPLMOccurrenceWrapper::operator=(const KOVPLMOccurrenceWrapper& other) {
  // The new object is counted before the old one is released. On self-assignment with a single
  // reference left, the opposite order would destroy the object and then keep a pointer to it.
  if (other._occurrence)
    other._occurrence->AddRef();
  if (_occurrence)
    _occurrence->Release();
  _occurrence = other._occurrence;
  return *this;
}

KOVPLMOccurrenceWrapper::~KOVPLMOccurrenceWrapper() {
  if (_occurrence)
    _occurrence->Release();
}

bool KOVPLMOccurrenceWrapper::IsValid() const {
  KOVStandIn::StandInCall standInCall("KOVPLMOccurrenceWrapper::IsValid");
  if (standInCall.Fails())
    return false;
  return _occurrence != nullptr;
}

long KOVPLMOccurrenceWrapper::GetPLMNavOccurrenceObject(const KOVIID& iid, void*& out) const {
  out = nullptr;
  KOVStandIn::StandInCall standInCall("KOVPLMOccurrenceWrapper::GetPLMNavOccurrenceObject");
  if (standInCall.Fails() || !_occurrence)
    return E_FAIL;
  // A query that succeeds but gives null counts as a failure, so S_OK goes only with a usable
  // pointer.
  if (FAILED(_occurrence->QueryInterface(iid, &out)) || !out) {
    out = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

namespace {

// Building the smart pointer asks the object for the navigation interface. Callers compare the
// result with NULL_var, which covers an object without that interface.
KOVIPLMNavOccurrence_var Navigation(KOVBaseUnknown* occurrence) {
  return KOVIPLMNavOccurrence_var(occurrence);
}

}  // namespace

long KOVPLMOccurrenceWrapper::GetRelatedInstance(KOVBaseUnknown*& instance) const {
  instance = nullptr;
  KOVStandIn::StandInCall standInCall("KOVPLMOccurrenceWrapper::GetRelatedInstance");
  if (standInCall.Fails())
    return E_FAIL;
  const KOVIPLMNavOccurrence_var occurrence = Navigation(_occurrence);
  // The output is cleared again on failure because the inner call may have written to it.
  if (occurrence == NULL_var || FAILED(occurrence->GetRelatedInstance(instance)) || !instance) {
    instance = nullptr;
    return E_FAIL;
  }
  return standInCall.Done(S_OK, instance);
}

long KOVPLMOccurrenceWrapper::GetRelatedReference(KOVBaseUnknown*& reference) const {
  reference = nullptr;
  KOVStandIn::StandInCall standInCall("KOVPLMOccurrenceWrapper::GetRelatedReference");
  if (standInCall.Fails())
    return E_FAIL;
  const KOVIPLMNavOccurrence_var occurrence = Navigation(_occurrence);
  // The tests run in order: the interface must exist before it is called, and the reference is
  // looked at only after the call succeeded.
  if (occurrence == NULL_var || FAILED(occurrence->GetRelatedReference(reference)) || !reference) {
    reference = nullptr;
    return E_FAIL;
  }
  return standInCall.Done(S_OK, reference);
}
