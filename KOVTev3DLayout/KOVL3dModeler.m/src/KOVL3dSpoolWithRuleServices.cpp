// The spool rule services: the rule table of an object's specification, the behaviour of an
// object by the end-style categories of its ports, the navigation status between two objects
// and the line, support and equipment questions of spooling.
#include "KOVL3dSpoolWithRuleServices.h"

#include <string>

#include "KOVGetEnv.h"
#include "KOVIL3dRoute.h"
#include "KOVIPLMPort.h"
#include "KOVIPLMPorts.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevAppTypes.h"
#include "KOVITevEquipment.h"
#include "KOVITevGroupable.h"
#include "KOVITevObject.h"
#include "KOVITevPhysical.h"
#include "KOVITevPorts.h"
#include "KOVITevRoute.h"
#include "KOVITevSpecResource.h"
#include "KOVL3dIdioms.h"
#include "KOVTevPLMServices.h"
#include "KOVTevPRMSpecification.h"
#include "KOVVrqObjectTypeAccessProtectedServices.h"

using namespace KOVL3d;

namespace {

using Behaviour = KOVL3dSpoolWithRuleServices::KOVEL3dObjectBehavior;
using Combination = KOVL3dSpoolWithRuleServices::KOVEL3dObjectBehavCombination;

// The table can be read: it is there and holds at least one rule.
bool Usable(const KOVITevSpoolRuleTable_var& table) {
  // The size starts at 0 and the null test comes first, so a missing table and a failed GetSize
  // both end as not usable.
  int size = 0;
  return table != NULL_var && SUCCEEDED(table->GetSize(size)) && size > 0;
}

// The behaviour and combination of the counts of categories 1 to 4 among total ends; the
// first row that applies decides.
void Combine(int total, const int c[5], int& behaviour, int& combination) {
  // The order of the rows matters, since later rows rely on the earlier ones having failed. An
  // object without ports has a total of 0 and a c[1] of 0, so it takes this row.
  if (total == c[1]) {
    behaviour = 1, combination = 1;
  } else if (total == c[4]) {
    behaviour = 4, combination = 7;
  } else if (total == c[2]) {
    behaviour = 3, combination = 5;
  } else if (c[3] > 0 && c[1] > 0) {
    // Category 3 beside category 1 is tested before 3 beside 2: ends of categories 1, 2 and 3 give
    // combination 3, not 4.
    behaviour = 3, combination = 3;
  } else if (c[3] > 0 && c[2] > 0) {
    behaviour = 3, combination = 4;
  } else if (c[3] > 0) {
    // Reached when category 3 occurs with neither 1 nor 2, so the ends are all of category 3 or a
    // mix of 3 and 4.
    behaviour = 3, combination = 6;
  } else if (c[2] > 0 && c[1] > 0) {
    behaviour = 2, combination = 2;
  } else if (c[2] > 0) {
    // Ends that are all of category 2 were taken above, so here category 2 stands beside category
    // 4.
    behaviour = 2, combination = 8;
  } else {
    // What remains is a mix of 1 and 4, for instance ends 1, 4, 4. This holds because the caller
    // has checked that the four counts add up to the total.
    behaviour = 4, combination = 9;
  }
}

// The category of a port: the table's category of a PLM port, else the route-end category of
// the object at that point.
long CategoryAt(KOVITevSpoolRuleTable* table, KOVBaseUnknown* object, KOVBaseUnknown* port,
                int& category) {
  category = 0;
  if (Query<KOVIPLMPort>(port) != NULL_var)
    return table->GetEndStyleCategory(port, category);
  // A point that is not a PLM port has a category only as the end of a route, so the object itself
  // must be one.
  const KOVITevRoute_var route = Query<KOVITevRoute>(object);
  if (route == NULL_var)
    return E_FAIL;
  return table->GetRouteEndStyleCategory(route.get(), port, category);
}

// A category 1 to 4 is counted; any other is left for the total to show.
void Count(int category, int counts[5]) {
  // The category is used directly as the index, so slot 0 of the five stays unused. A dropped
  // category makes the sum of the counts smaller than the number of ends.
  if (category >= 1 && category <= 4)
    ++counts[category];
}

// The categories of a route's two ends: those of the first and the last of its PLM ports of
// its discipline's port type (the last empty when there is one such port), or, when it has
// none, the route-end categories of its first and last points.
long RouteEndCategories(KOVBaseUnknown* object, KOVIL3dRoute* route,
                        const KOVUnicodeString& application, KOVITevSpoolRuleTable* table,
                        int counts[5]) {
  // Adds two to the counts when both categories lie in 1 to 4, which is what the caller's fixed
  // total of 2 for a route relies on.
  const KOVITevAppTypes_var types = ApplicationComponent<KOVITevAppTypes>(application);
  if (types == NULL_var)
    return E_FAIL;
  KOVUnicodeString typeName;
  types->GetRoutePortTypeName(typeName);
  KOVIType_var type;
  KOVTevPLMServices::RetrieveKnowledgeType(typeName, Into(type));
  const KOVIPLMPorts_var plmPorts = Query<KOVIPLMPorts>(object);
  if (plmPorts == NULL_var || type == NULL_var)
    return E_FAIL;
  KOVIPLMPortIterator_var iterator;
  plmPorts->EnumPorts(Into(iterator));
  if (iterator == NULL_var)
    return E_FAIL;
  // Only the outer two matching ports are kept: with matching ports P, Q, R in that order, first
  // stays P while last moves from Q to R.
  KOVIPLMPort_var first;
  KOVIPLMPort_var last;
  for (;;) {
    KOVIPLMPort_var port;
    const long next = iterator->Next(Into(port));
    if (FAILED(next))
      return E_FAIL;
    // S_FALSE is a success code, so the end of the iteration has to be told apart from a failure
    // tested before it.
    if (next == S_FALSE || port == NULL_var)
      break;
    const long supports =
        KOVVrqObjectTypeAccessProtectedServices::DoesObjectSupportsType(port.get(), type.get());
    if (FAILED(supports))
      return E_FAIL;
    // Another success code than S_OK means the port is of a different type; it is passed over and
    // does not end the search.
    if (supports != S_OK)
      continue;
    if (first == NULL_var)
      first = port;
    else
      last = port;
  }
  int category = 0;
  if (first != NULL_var) {
    for (KOVBaseUnknown* port :
         {static_cast<KOVBaseUnknown*>(first.get()), static_cast<KOVBaseUnknown*>(last.get())}) {
      if (FAILED(table->GetEndStyleCategory(port, category)))
        return E_FAIL;
      Count(category, counts);
    }
    return S_OK;
  }
  // No port of the wanted type was found, so the geometry of the route stands in for its ports.
  const KOVITevRoute_var tevRoute = Query<KOVITevRoute>(object);
  int points = 0;
  if (tevRoute == NULL_var || FAILED(route->GetNumberOfPoints(points)))
    return E_FAIL;
  // Point indices start at 1, so these are the two extremities; a route of five points is asked at
  // 1 and 5.
  for (int index : {1, points}) {
    const KOVISpecObject_var point = PointAt(route, index);
    if (FAILED(table->GetRouteEndStyleCategory(tevRoute.get(), point.get(), category)))
      return E_FAIL;
    Count(category, counts);
  }
  return S_OK;
}

// The first group of the object: S_OK with null for no group; E_FAIL without a groupable view
// or for a null first entry.
long FirstGroup(KOVBaseUnknown* object, KOVBaseUnknown_var& group) {
  // The result is cleared first, so no group of an earlier call can survive a failure here.
  group = NULL_var;
  const KOVITevGroupable_var groupable = Query<KOVITevGroupable>(object);
  if (groupable == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var groups;
  groupable->ListGroups(groups, 0);
  if (groups.Size() == 0)
    return S_OK;
  if (groups[1] == NULL_var)
    return E_FAIL;
  group = groups[1];
  return S_OK;
}

}  // namespace

// A success code alone does not promise a table. S_OK also comes back when the application has no
// specification resource, and S_FALSE when there is no table or an empty one; the caller's handle
// then keeps what it held, so it has to be tested as well.
long KOVL3dSpoolWithRuleServices::GetSpoolRuleTable(KOVBaseUnknown* object,
                                                    KOVITevSpoolRuleTable_var& table) {
  if (!object)
    return E_INVALIDARG;
  const KOVITevObject_var tev = Query<KOVITevObject>(object);
  KOVUnicodeString application;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(application)) || application.IsNull())
    return E_FAIL;
  const KOVITevSpecResource_var resource = ApplicationComponent<KOVITevSpecResource>(application);
  if (resource == NULL_var)
    return S_OK;
  // The specification is found in two steps: the resource gives the name that goes with the key,
  // and the object is then asked for its specification under that name.
  KOVUnicodeString mainSpecification;
  if (FAILED(resource->GetKeyValue(KOVUnicodeString("MainSpecification"), mainSpecification)))
    return E_FAIL;
  const KOVITevPhysical_var physical = Query<KOVITevPhysical>(object);
  if (physical == NULL_var)
    return E_FAIL;
  KOVSmartPtr<KOVTevPRMSpecification> specification;
  physical->GetSpecification(mainSpecification, Into(specification));

  // A test switch names the specification whose table is used in place of the object's own.
  const char* named = KOVGetEnv("PipeSpecName_For_Tst_SpoolNewRuleTable");
  // An empty value or this one sentence leaves the object's own specification in force. An object
  // with no specification, or one without a name, gets a nameless one, so that GetTable below
  // still has a specification to work with.
  if (named && *named && std::string(named) != "Use Rule table set for line Id Spec")
    specification = Adopt(
        new KOVTevPRMSpecification(KOVUnicodeString(named), KOVUnicodeString(), resource.get()));
  else if (specification == NULL_var || specification->GetName().IsNull())
    specification =
        Adopt(new KOVTevPRMSpecification(KOVUnicodeString(), KOVUnicodeString(), resource.get()));

  KOVUnicodeString spoolRule;
  if (FAILED(resource->GetKeyValue(KOVUnicodeString("SpoolRule"), spoolRule)))
    return E_FAIL;
  KOVBaseUnknown_var found;
  const long read = resource->GetTable(specification.get(), spoolRule, 1, Into(found));
  if (FAILED(read) || found == NULL_var)
    return S_FALSE;
  const KOVITevSpoolRuleTable_var rules = Query<KOVITevSpoolRuleTable>(found.get());
  // Something found that is not a rule table is an error, whereas nothing found above is S_FALSE.
  if (rules == NULL_var)
    return E_FAIL;
  // A table without rules is no table: the caller is not handed one it would walk by.
  if (!Usable(rules))
    return S_FALSE;
  // The one place where the caller's handle is written, after the table has proved to hold rules.
  table = rules;
  return S_OK;
}

// Counts the ends of the object by category and lets Combine turn the counts into a behaviour and
// a combination. A route has its two ends counted, another object the ports listed for its
// application.
long KOVL3dSpoolWithRuleServices::GetBehaviorOfObjectForAllEndStyles(
    KOVBaseUnknown* object, KOVITevSpoolRuleTable_var& table, KOVEL3dObjectBehavior& behaviour,
    KOVEL3dObjectBehavCombination& combination) {
  // Tested before the outputs are reset, so with an unusable table both outputs keep their former
  // values.
  if (!Usable(table))
    return E_FAIL;
  behaviour = KOVL3dBehaviorNone;
  combination = KOVL3dCombinationNone;
  if (!object)
    return E_INVALIDARG;
  const KOVITevObject_var tev = Query<KOVITevObject>(object);
  if (tev == NULL_var)
    return E_FAIL;
  KOVUnicodeString application;
  // An object without an application name is no error: it returns S_OK with both outputs at None.
  if (FAILED(tev->GetApplicationName(application)) || application.IsNull())
    return S_OK;
  int counts[5] = {0, 0, 0, 0, 0};
  int total = 0;
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(object);
  if (route != NULL_var) {
    if (FAILED(RouteEndCategories(object, route.get(), application, table.get(), counts)))
      return E_FAIL;
    // RouteEndCategories looks at two ends however many points or ports the route has.
    total = 2;
  } else {
    const KOVITevPorts_var portsView = Query<KOVITevPorts>(object);
    if (portsView == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var ports;
    if (FAILED(portsView->ListPorts(application, ports)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& port : ports) {
      int category = 0;
      if (port == NULL_var || FAILED(table->GetEndStyleCategory(port.get(), category)))
        return E_FAIL;
      Count(category, counts);
    }
    total = ports.Size();
  }
  // Fails if an end had a category outside 1 to 4. Three ports of categories 1, 4 and 0 give a sum
  // of 2 against a total of 3. Combine needs this check for its last row to be right.
  if (counts[1] + counts[2] + counts[3] + counts[4] != total)
    return E_FAIL;
  int b = 0;
  int c = 0;
  Combine(total, counts, b, c);
  behaviour = static_cast<Behaviour>(b);
  combination = static_cast<Combination>(c);
  return S_OK;
}

// Four conditions must hold in turn: the current port is of category 1, both objects are on the
// same line, the next object's behaviour is 1 or 2, and its port is of category 1. A condition not
// met is an answer, not an error: S_OK with canNavigate at 0.
long KOVL3dSpoolWithRuleServices::GetNavigationStatus(
    KOVBaseUnknown* currentObject, KOVBaseUnknown* currentPort, KOVBaseUnknown* nextObject,
    KOVBaseUnknown* nextPort, KOVBaseUnknown* lineId, KOVITevSpoolRuleTable_var& table,
    unsigned char& canNavigate, KOVEL3dObjectBehavCombination& combination) {
  if (!currentObject || !currentPort || !nextObject || !nextPort)
    return E_INVALIDARG;
  canNavigate = 0;
  combination = KOVL3dCombinationNone;
  // Without a table to read, no category can be had.
  if (!Usable(table))
    return E_FAIL;
  int category = 0;
  if (FAILED(CategoryAt(table.get(), currentObject, currentPort, category)))
    return E_FAIL;
  if (category != 1)
    return S_OK;
  KOVBaseUnknown_var nextLine;
  // The first group of the next object is taken as its line, the same choice GetLineIdIfSet makes.
  if (FAILED(FirstGroup(nextObject, nextLine)))
    return E_FAIL;
  // Two objects without a line count as being on the same one; an object with a line and one
  // without do not.
  const bool same = (!lineId && nextLine == NULL_var) ||
                    (lineId && nextLine != NULL_var && KOVComCmp(lineId, nextLine.get()) == 1);
  if (!same)
    return S_OK;
  KOVEL3dObjectBehavior behaviour = KOVL3dBehaviorNone;
  // From here on combination holds that of the next object, also when navigation is then refused.
  if (FAILED(GetBehaviorOfObjectForAllEndStyles(nextObject, table, behaviour, combination)))
    return E_FAIL;
  if (behaviour != KOVL3dBehavior1 && behaviour != KOVL3dBehavior2)
    return S_OK;
  // The behaviour sums up all ends of the next object, so the port it is entered by still has to
  // be tested by itself.
  if (FAILED(CategoryAt(table.get(), nextObject, nextPort, category)))
    return E_FAIL;
  canNavigate = category == 1 ? 1 : 0;
  return S_OK;
}

// The caller's pointer must come in null, so that no object it already holds is overwritten. An
// object without a group gives S_OK with isSet at 0 and the pointer still null.
long KOVL3dSpoolWithRuleServices::GetLineIdIfSet(KOVBaseUnknown* object, KOVBaseUnknown*& lineId,
                                                 unsigned char& isSet) {
  isSet = 0;
  if (!object || lineId)
    return E_INVALIDARG;
  KOVBaseUnknown_var group;
  if (FAILED(FirstGroup(object, group)))
    return E_FAIL;
  if (group == NULL_var)
    return S_OK;
  HandOut(group, lineId);
  isSet = 1;
  return S_OK;
}

// At most one of the flags is set: a support returns at once and is not tested for being
// equipment.
long KOVL3dSpoolWithRuleServices::IsObjSuppOrEquip(KOVBaseUnknown_var& object,
                                                   unsigned char& isSupport,
                                                   unsigned char& isEquipment) {
  isSupport = 0;
  isEquipment = 0;
  if (object == NULL_var)
    return E_INVALIDARG;
  if (Query<KOVISptSupportDefinitionOcc>(object.get()) != NULL_var) {
    isSupport = 1;
    return S_OK;
  }
  const KOVITevObject_var tev = Query<KOVITevObject>(object.get());
  if (tev == NULL_var)
    return E_FAIL;
  if (SubObject<KOVITevEquipment>(tev.get(), KOVUnicodeString()) != NULL_var)
    isEquipment = 1;
  return S_OK;
}

// The question is asked of the reference product, not of the product passed in. A reference
// without an application name is answered with S_OK and not valid.
long KOVL3dSpoolWithRuleServices::IsAProductValidTypedObject(KOVIPrdObject* product,
                                                             unsigned char& isValid) {
  // With a null product isValid is left as it was, since it is reset after this test.
  if (!product)
    return E_INVALIDARG;
  isValid = 0;
  KOVBaseUnknown_var reference;
  const long read = product->GetReferenceProduct(Into(reference));
  if (FAILED(read) || reference == NULL_var)
    return E_FAIL;
  const KOVITevObject_var tev = Query<KOVITevObject>(reference.get());
  KOVUnicodeString application;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(application)) || application.IsNull())
    return S_OK;
  const KOVITevAppTypes_var types = ApplicationComponent<KOVITevAppTypes>(application);
  if (types == NULL_var)
    return E_FAIL;
  // The code of this call is passed on as it is, so the caller can see others than S_OK and
  // E_FAIL.
  return types->IsValidTypedObject(reference.get(), isValid);
}
