// Item management: the session's preference, the item manager, and the items the builder gives
// occurrences. An item has its facets; a two-dimensional facet shows a list of objects.
#include <map>
#include <utility>

#include "KOVIUbrItm2DFacet.h"
#include "KOVIUbrItmManager.h"
#include "KOVIUbrItmPreference.h"
#include "control/Faults.h"
#include "control/World.h"
#include "spool/Spools.h"

namespace {

// Holds only the flag. SetItemManagement writes it directly, and nothing in Manager consults it:
// items can be fetched even when management is inactive.
class Preference : public KOVImplements<KOVIUbrItmPreference> {
 public:
  bool IsItemManagementActive() override { return active; }
  bool active = false;
};

// The facets of one item are all of the same kind and show the same list. With facets at 0,
// listing them succeeds and adds nothing.
struct ItemRecord {
  int facets = 1;
  bool twoDimensional = true;
  KOVListValKOVBaseUnknown_var shown;
};

// By default both the preference and the manager can be had. The preference object is made when
// first needed and starts inactive.
struct Items {
  bool withPreference = true;
  bool withManager = true;
  KOVSmartPtr<Preference> preference;
  // The key is the implementation pointer. The smart pointer beside the record holds the
  // occurrence, so the key cannot outlive the object it names.
  std::map<KOVBaseUnknown*, std::pair<KOVBaseUnknown_var, ItemRecord>> byOccurrence;
};

Items& Current() {
  return KOVStandIn::CurrentWorld().Get<Items>();
}

class Contents : public KOVImplements<KOVIUbrItmContents> {
 public:
  explicit Contents(KOVListValKOVBaseUnknown_var shown) : _shown(std::move(shown)) {}
  // Appends to the caller's list without clearing it, so a reused list keeps its earlier objects.
  long ListObjects(KOVListValKOVBaseUnknown_var& objects) override {
    KOVStandIn::StandInCall standInCall("KOVIUbrItmContents::ListObjects");
    if (standInCall.Fails())
      return E_FAIL;
    objects.Append(_shown);
    return S_OK;
  }

 private:
  KOVListValKOVBaseUnknown_var _shown;
};

// A facet: two-dimensional or not.
class Facet2D : public KOVImplements<KOVIUbrItm2DFacet> {
 public:
  explicit Facet2D(KOVListValKOVBaseUnknown_var shown) : _shown(std::move(shown)) {}
  long GetContents(KOVBaseUnknown*& contents) override {
    KOVStandIn::StandInCall standInCall("KOVIUbrItm2DFacet::GetContents");
    contents = nullptr;
    if (standInCall.Fails())
      return E_FAIL;
    contents = static_cast<KOVIUbrItmContents*>(new Contents(_shown));
    return S_OK;
  }

 private:
  KOVListValKOVBaseUnknown_var _shown;
};

// Has no two-dimensional interface, so a caller that looks for one among the facets finds none
// here.
class OtherFacet : public KOVBaseUnknown {};

// Works on its own copy of the record: a later SetItem changes the items fetched afterwards, not
// this one.
class Item : public KOVImplements<KOVIUbrItmFacets> {
 public:
  explicit Item(ItemRecord record) : _record(std::move(record)) {}
  long ListFacets(KOVListValKOVBaseUnknown_var& facets) override {
    KOVStandIn::StandInCall standInCall("KOVIUbrItmFacets::ListFacets");
    if (standInCall.Fails())
      return E_FAIL;
    // With facets at 2 and twoDimensional set, each call makes two new Facet2D objects, so facets
    // from separate calls are not the same objects.
    for (int k = 0; k < _record.facets; ++k) {
      KOVBaseUnknown_var facet;
      if (_record.twoDimensional)
        facet.Attach(static_cast<KOVIUbrItm2DFacet*>(new Facet2D(_record.shown)));
      else
        facet.Attach(new OtherFacet());
      facets.Append(facet);
    }
    return S_OK;
  }

 private:
  ItemRecord _record;
};

// The item lists its own facets.
class Manager : public KOVImplements<KOVIUbrItmManager> {
 public:
  // Looks up by implementation pointer, so any interface of the occurrence finds its record. An
  // occurrence that SetItem was not given fails.
  long GetItem(KOVBaseUnknown* occurrence, KOVBaseUnknown*& item) override {
    KOVStandIn::StandInCall standInCall("KOVIUbrItmManager::GetItem");
    item = nullptr;
    if (standInCall.Fails() || !occurrence)
      return E_FAIL;
    const auto found = Current().byOccurrence.find(occurrence->GetImpl());
    if (found == Current().byOccurrence.end())
      return E_FAIL;
    item = static_cast<KOVIUbrItmFacets*>(new Item(found->second.second));
    return S_OK;
  }
  long GetFacets(KOVBaseUnknown* item, KOVBaseUnknown*& facets) override {
    KOVStandIn::StandInCall standInCall("KOVIUbrItmManager::GetFacets");
    facets = nullptr;
    if (standInCall.Fails() || !item)
      return E_FAIL;
    // The same object is handed out a second time, so it needs a second reference: the caller
    // releases item and facets separately.
    item->AddRef();
    facets = item;
    return S_OK;
  }
};

}  // namespace

namespace KOVStandIn {

// Changes only what is answered from now on: hiding the preference or the manager drops neither
// the preference object nor the items.
void SetItemManagement(bool withPreference, bool active, bool withManager) {
  Current().withPreference = withPreference;
  Current().withManager = withManager;
  if (!Current().preference)
    Current().preference.Attach(new Preference());
  // The existing object is updated, so a preference pointer fetched earlier sees the new state.
  Current().preference->active = active;
}

// A null occurrence is ignored, and a second call for the same occurrence replaces its record.
void SetItem(KOVBaseUnknown* occurrence, int facets, bool twoDimensional,
             const KOVListValKOVBaseUnknown_var& shown) {
  if (occurrence)
    Current().byOccurrence[occurrence->GetImpl()] = {KOVBaseUnknown_var(occurrence),
                                                     ItemRecord{facets, twoDimensional, shown}};
}

}  // namespace KOVStandIn

KOVIUbrItmPreference* KOVIUbrItmPreference::GetInterface() {
  KOVStandIn::StandInCall standInCall("KOVIUbrItmPreference::GetInterface");
  if (standInCall.Fails() || !Current().withPreference)
    return nullptr;
  if (!Current().preference)
    Current().preference.Attach(new Preference());
  // No reference is added here; the world's Items keeps the object alive.
  return Current().preference.get();
}

// Makes a new manager at each call. Managers have no state of their own and read the world's
// Items, so they all give the same answers.
long GetKOVIUbrItmManager(KOVIUbrItmManager*& manager) {
  KOVStandIn::StandInCall standInCall("GetKOVIUbrItmManager");
  manager = nullptr;
  if (standInCall.Fails() || !Current().withManager)
    return E_FAIL;
  manager = new Manager();
  return S_OK;
}
