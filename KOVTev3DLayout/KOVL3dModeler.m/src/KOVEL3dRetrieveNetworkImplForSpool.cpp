// The spool retriever: the rule table and line of the start, and the boundary decision taken
// for each connection the default classification lets through.
#include "KOVEL3dRetrieveNetworkImplForSpool.h"

#include "KOVDictionary.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVITevLogical.h"
#include "KOVITevRoute.h"
#include "KOVITevSpecResource.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVTevFluidicAlgoFactory.h"
#include "KOVTevPRMSpecification.h"
#include "KOVUbrVariablesManager.h"

using namespace KOVL3d;
using Rules = KOVL3dSpoolWithRuleServices;

namespace {

// The category of a port under the table: a PLM port's own, else the route end's of the object.
long CategoryOf(KOVITevSpoolRuleTable* table, KOVBaseUnknown* object, KOVBaseUnknown* port,
                int& category) {
  // Set before anything can fail, because Decide has one call that ignores the result and relies
  // on a category of 0, which InputOrFourth rejects.
  category = 0;
  if (!table)
    return E_FAIL;
  if (Query<KOVIPLMPort>(port) != NULL_var)
    return table->GetEndStyleCategory(port, category);
  const KOVITevRoute_var route = Query<KOVITevRoute>(object);
  if (route == NULL_var)
    return E_FAIL;
  return table->GetRouteEndStyleCategory(route.get(), port, category);
}

// The two categories with which the walk may cross a connection inside one line; Decide asks it
// for the port on either side.
bool InputOrFourth(int category) {
  return category == 1 || category == 4;
}

// The object's line identifier: S_OK with null when it has none; E_FAIL when the lookup fails
// or says it is set without giving one.
long LineOf(KOVBaseUnknown* object, KOVBaseUnknown_var& line) {
  line = NULL_var;
  KOVBaseUnknown* found = nullptr;
  unsigned char isSet = 0;
  const long rc = Rules::GetLineIdIfSet(object, found, isSet);
  // The returned pointer is taken over before the checks, so that its reference is also given back
  // when the method leaves with E_FAIL.
  KOVBaseUnknown_var held = Adopt(found);
  if (FAILED(rc) || (isSet == 1 && held == NULL_var) || (isSet == 0 && held != NULL_var))
    return E_FAIL;
  line = held;
  return S_OK;
}

}  // namespace

KOVEL3dRetrieveNetworkImplForSpool::~KOVEL3dRetrieveNetworkImplForSpool() {
  _RuleTableFound = 0;
  _RuleTableLineOption = 0;
  _ListOfSpoolEnds.RemoveAll();
  _ListOfBehavCombinations.RemoveAll();
  _SpoolRuleTable = NULL_var;
  _LineId = NULL_var;
}

long KOVEL3dRetrieveNetworkImplForSpool::GetListOfExtremityPartsWithBehavCombination(
    KOVListValKOVBaseUnknown_var& parts, KOVRawCollint& combinations) {
  // Both outputs are emptied first and then filled in the same order: entry k of combinations
  // belongs to entry k of parts. Indices start at 1.
  parts.RemoveAll();
  combinations.RemoveAll();
  parts.Append(_ListOfSpoolEnds);
  for (int k = 1; k <= _ListOfBehavCombinations.Size(); ++k)
    combinations.Append(_ListOfBehavCombinations[k]);
  return S_OK;
}

// Clears the results of an earlier walk, reads the start's line and rule table, and then runs the
// default initialisation. The line is optional: if the lookup does not say it is set, _LineId
// stays null, which Decide treats as a line of its own.
long KOVEL3dRetrieveNetworkImplForSpool::InitializeRetrieval(
    KOVBaseUnknown* start, KOVL3dPortData* startPort, KOVL3dPortData* referencePort,
    const KOVL3dRetrievalOptions* options) {
  _ListOfSpoolEnds.RemoveAll();
  _ListOfBehavCombinations.RemoveAll();
  _LineId = NULL_var;
  KOVBaseUnknown* line = nullptr;
  unsigned char isSet = 0;
  Rules::GetLineIdIfSet(start, line, isSet);
  KOVBaseUnknown_var heldLine = Adopt(line);
  if (isSet == 1)
    _LineId = heldLine;

  // A table without rules is no table: the walk is then the default one.
  KOVITevSpoolRuleTable_var table;
  const long rc = Rules::GetSpoolRuleTable(start, table);
  // Only S_OK together with a table counts as found. Another success code leaves _RuleTableFound
  // at 0 and the initialisation goes on; a failure code ends it below, once the members are
  // consistent.
  _RuleTableFound = rc == S_OK && table != NULL_var ? 1 : 0;
  _SpoolRuleTable = _RuleTableFound ? table : KOVITevSpoolRuleTable_var();
  _RuleTableLineOption = 0;
  if (_RuleTableFound)
    _SpoolRuleTable->GetLineOption(_RuleTableLineOption);
  if (FAILED(rc))
    return E_FAIL;
  // The mode is set before the default initialisation is called, so that it already runs with it.
  // Without a table the mode stays as it was.
  if (_RuleTableFound)
    _RetrievalMode = 1;
  if (FAILED(KOVAL3dRetrieveDefaultPhysicalNetwork::InitializeRetrieval(start, startPort,
                                                                        referencePort, options)))
    return E_FAIL;
  return S_OK;
}

// Compares the main specification of _LineId with that of the other line by name. A line without a
// specification gives S_OK with same at 0; E_FAIL is kept for a missing line, resource or logical
// view, and same is 0 then too.
long KOVEL3dRetrieveNetworkImplForSpool::IsSameSpecificationAsLineId(
    KOVBaseUnknown_var& otherLineId, unsigned char& same) {
  same = 0;
  if (otherLineId == NULL_var)
    return E_FAIL;
  const KOVITevSpecResource_var resource =
      ApplicationComponent<KOVITevSpecResource>(_ApplicationName);
  if (resource == NULL_var)
    return E_FAIL;
  KOVUnicodeString resourceName;
  if (FAILED(resource->GetKeyValue(KOVUnicodeString("MainSpecification"), resourceName)))
    return E_FAIL;
  const KOVITevLogical_var own = Query<KOVITevLogical>(_LineId.get());
  const KOVITevLogical_var other = Query<KOVITevLogical>(otherLineId.get());
  if (own == NULL_var || other == NULL_var)
    return E_FAIL;
  KOVSmartPtr<KOVTevPRMSpecification> ownSpecification, otherSpecification;
  own->GetSpecification(resourceName, Into(ownSpecification));
  other->GetSpecification(resourceName, Into(otherSpecification));
  if (ownSpecification != NULL_var && otherSpecification != NULL_var &&
      ownSpecification->GetName().Compare(otherSpecification->GetName()) == 2)
    same = 1;
  return S_OK;
}

// Gets the technology that joins the two objects and looks up its category in the rule table; 2
// and 3 mean welded. Without a technology the boundary is not welded and the result is still S_OK.
long KOVEL3dRetrieveNetworkImplForSpool::IsWeldedBoundary(KOVBaseUnknown* current,
                                                          KOVBaseUnknown* connected, bool& welded) {
  welded = false;
  KOVITevWeldAlgo_var algorithm;
  const long made = KOVTevFluidicAlgoFactory::GetWeldAlgorithm(Into(algorithm));
  if (FAILED(made) || algorithm == NULL_var)
    return E_FAIL;
  KOVUnicodeString technology;
  // The technology is asked for directly between the two occurrences only if all three conditions
  // hold. Otherwise it is taken from the first connection that the algorithm lists for the pair.
  const bool bundles =
      KOVUbrVariablesManager::IsActive("Calderic", "LA_QMR_KWLPFastenerBundle") == 1 &&
      KOVUbrVariablesManager::IsActive("Calderic", "LA_QMR_KWLPFastenerBundle_OLD") == 0 &&
      KOVUbrVariablesManager::GetRecordYRVVersion("FastenerModel", 1) >= 1;
  if (bundles) {
    const KOVIPLMNavOccurrence_var first = Query<KOVIPLMNavOccurrence>(current);
    const KOVIPLMNavOccurrence_var second = Query<KOVIPLMNavOccurrence>(connected);
    if (first == NULL_var || second == NULL_var)
      return E_FAIL;
    const long rc = algorithm->GetTechnologyBetween(first.get(), second.get(), technology);
    if (FAILED(rc))
      return rc;
  } else {
    unsigned char joined = 0;
    KOVListValKOVBaseUnknown_var connections;
    algorithm->AreConnected(current, connected, joined, connections);
    // Objects that are not joined, or joined without a usable connection, leave the technology
    // empty, which ends as not welded.
    if (joined == 1 && connections.Size() > 0 && connections[1] != NULL_var) {
      const long rc = algorithm->GetConnectionTechnology(connections[1].get(), technology);
      if (FAILED(rc))
        return rc;
    }
  }
  if (!technology.IsNull()) {
    int category = 0;
    _SpoolRuleTable->GetTechnologyCategory(technology, category);
    welded = category == 2 || category == 3;
  }
  return S_OK;
}

// Sets followed when the walk may cross from current to connected; S_OK with followed false means
// a spool end. The tests run from the weld and the own port to the line: within one line the
// connected object's behaviour and port decide, while between lines the line option and the tables
// of both sides do.
long KOVEL3dRetrieveNetworkImplForSpool::Decide(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                                KOVBaseUnknown* connected,
                                                KOVBaseUnknown* connectedPort, bool& followed,
                                                int& combination) {
  followed = false;
  combination = 0;
  // With line option 1 the table and the line follow the current object instead of staying those
  // of the start. Both members are overwritten, so IsWeldedBoundary and
  // IsSameSpecificationAsLineId, called later, work with the current object's values.
  if (_RuleTableLineOption == 1) {
    KOVITevSpoolRuleTable_var own;
    if (Rules::GetSpoolRuleTable(current, own) != S_OK || own == NULL_var)
      return E_FAIL;
    _SpoolRuleTable = own;
    if (FAILED(LineOf(current, _LineId)))
      return E_FAIL;
  }
  bool welded = false;
  if (const long rc = IsWeldedBoundary(current, connected, welded); FAILED(rc))
    return rc;

  int category = 0;
  if (FAILED(CategoryOf(_SpoolRuleTable.get(), current, ownPort, category)))
    return E_FAIL;
  if (!InputOrFourth(category))
    return S_OK;

  KOVBaseUnknown_var otherLine;
  if (FAILED(LineOf(connected, otherLine)))
    return E_FAIL;
  // Two objects without a line count as being on the same line; if just one of them has a line,
  // they are on different ones.
  const bool sameLine = (_LineId == NULL_var && otherLine == NULL_var) ||
                        (_LineId != NULL_var && otherLine != NULL_var &&
                         Identity(_LineId.get()) == Identity(otherLine.get()));
  if (sameLine) {
    auto behaviour = Rules::KOVL3dBehaviorNone;
    auto combined = Rules::KOVL3dCombinationNone;
    if (FAILED(Rules::GetBehaviorOfObjectForAllEndStyles(connected, _SpoolRuleTable, behaviour,
                                                         combined)))
      return E_FAIL;
    // Stored before the behaviour is tested, so that a spool end on the same line is recorded with
    // its combination. Ends found on other paths keep 0.
    combination = combined;
    if (behaviour != Rules::KOVL3dBehavior1 && behaviour != Rules::KOVL3dBehavior2 &&
        behaviour != Rules::KOVL3dBehavior4)
      return S_OK;
    int entered = 0;
    CategoryOf(_SpoolRuleTable.get(), connected, connectedPort, entered);
    // Inside one line a weld stops the walk even when both ports and the behaviour would let it
    // through.
    if (!InputOrFourth(entered) || welded)
      return S_OK;
    followed = true;
    return S_OK;
  }
  // A change of line is crossed only with line option 1, and then the connected port must be of
  // category 4; category 1, accepted within a line, is not enough here.
  if (_RuleTableLineOption != 1)
    return S_OK;
  int entered = 0;
  if (FAILED(CategoryOf(_SpoolRuleTable.get(), connected, connectedPort, entered)) || entered != 4)
    return S_OK;
  unsigned char sameSpecification = 0;
  // A failed comparison leaves the flag at 0 and so counts as a different specification: the
  // connected object's own table is then fetched and has to agree as well.
  IsSameSpecificationAsLineId(otherLine, sameSpecification);
  KOVITevSpoolRuleTable_var other = _SpoolRuleTable;
  if (!sameSpecification) {
    other = KOVITevSpoolRuleTable_var();
    if (Rules::GetSpoolRuleTable(connected, other) != S_OK || other == NULL_var)
      return E_FAIL;
  }
  // The connected port must be of the fourth category and the connected object of
  // behaviour 2 or 4 under each table that applies.
  for (KOVITevSpoolRuleTable_var* table : {&_SpoolRuleTable, &other}) {
    int under = 0;
    if (FAILED(CategoryOf(table->get(), connected, connectedPort, under)) || under != 4)
      return S_OK;
    auto behaviour = Rules::KOVL3dBehaviorNone;
    auto ignored = Rules::KOVL3dCombinationNone;
    if (FAILED(Rules::GetBehaviorOfObjectForAllEndStyles(connected, *table, behaviour, ignored)) ||
        (behaviour != Rules::KOVL3dBehavior2 && behaviour != Rules::KOVL3dBehavior4))
      return S_OK;
  }
  followed = true;
  return S_OK;
}

// Turns the decision into list changes. Without a rule table it does nothing, and the default
// classification stands. A followed connection changes no list; a failure in Decide is passed on
// before any list is touched.
long KOVEL3dRetrieveNetworkImplForSpool::UpdateDataMembersSpecific(
    KOVBaseUnknown* current, KOVBaseUnknown* ownPort, KOVBaseUnknown* connected,
    KOVBaseUnknown* connectedPort, KOVBaseUnknown_var& stop, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities) {
  if (_RuleTableFound == 0)
    return S_OK;
  if (!current || !ownPort || !connected || !connectedPort || _SpoolRuleTable == NULL_var)
    return E_INVALIDARG;
  bool followed = false;
  int combination = 0;
  if (const long rc = Decide(current, ownPort, connected, connectedPort, followed, combination);
      FAILED(rc))
    return rc;
  if (followed)
    return S_OK;
  // The walk stops before the connected object, so the current part becomes the extremity and the
  // connected one leaves members.
  stop = connected;
  AppendTo(extremities, current);
  RemoveFrom(members, connected);
  // The two lists are appended together, one entry each;
  // GetListOfExtremityPartsWithBehavCombination hands them out as pairs by position.
  _ListOfSpoolEnds.Append(KOVBaseUnknown_var(connected));
  _ListOfBehavCombinations.Append(combination);
  return S_OK;
}

namespace {

KOVBaseUnknown* MakeKOVEL3dRetrieveNetworkImplForSpool() {
  // Converted by way of KOVIL3dRetrieveNetwork, the interface under which the creation function is
  // registered below.
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVEL3dRetrieveNetworkImplForSpool);
}

KOVOMModule* RegisterKOVEL3dRetrieveNetworkImplForSpool() {
  KOVFillDictionary("KOVL3dRetrieveNetworkForSpool", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVEL3dRetrieveNetworkImplForSpool);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dRetrieveNetworkImplForSpool);
