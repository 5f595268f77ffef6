/*
 * Reads attributes of objects and their ports, mostly as displayed text, and compares, sorts,
 * combines and copies them between a part and its ports. A read goes from the object to the access
 * for its application, then to the parameter, whose shown text is the value. The name helpers
 * reduce a raw name to a comparable form, which the sorts use as key. Part and port propagation
 * share the helpers that list ports and combine their values. No state is kept between calls,
 * lists count from 1, and methods report through HRESULT codes or 0/1 flags.
 */
#include "KOVL3dAttributeServices.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVISrsCoordinateConverter.h"
#include "KOVITevAppObject.h"
#include "KOVITevAppTypes.h"
#include "KOVITevApplication.h"
#include "KOVITevAttribute.h"
#include "KOVITevEquipment.h"
#include "KOVITevExtAttribute.h"
#include "KOVITevObject.h"
#include "KOVITevPLMAttrAccess.h"
#include "KOVITevPort.h"
#include "KOVITevPorts.h"
#include "KOVIType.h"
#include "KOVIVrqInst.h"
#include "KOVIVrqObject.h"
#include "KOVL3dIdioms.h"
#include "KOVMsgCatalog.h"
#include "KOVObject.h"
#include "KOVSrsInstantiateService.h"
#include "KOVTevExtServices.h"
#include "KOVVrqObjectAttrReadServices.h"

using KOVL3d::Adopt;
using KOVL3d::ApplicationComponent;
using KOVL3d::HandOut;
using KOVL3d::Identical;
using KOVL3d::Into;
using KOVL3d::Matches;
using KOVL3d::SubObject;

namespace {

// The object's own application unless it is empty, then the given one.
KOVUnicodeString OwnFirst(KOVITevObject* object, const KOVUnicodeString& given) {
  // The object's own name wins over the caller's, and the given one is the fallback for a null
  // object, a failed read or an empty name. GetObjectAttribute uses the reverse order, so the two
  // are not interchangeable.
  KOVUnicodeString own;
  if (object && SUCCEEDED(object->GetApplicationName(own)) && !own.IsNull())
    return own;
  return given;
}

// The parameter of the attribute through the access, or null.
KOVIVrqParm_var ParameterOf(KOVITevAttribute* access, const KOVUnicodeString& name) {
  // A null access counts as a failed read, so callers may pass the result of a failed lookup
  // straight in and test the returned parameter alone.
  KOVIVrqParm_var parameter;
  const long rc = access ? access->GetAttribute(name, Into(parameter)) : E_FAIL;
  return SUCCEEDED(rc) ? parameter : KOVIVrqParm_var();
}

// The ports of a part for its application, through its application object; empty when a step
// fails. The application name is given back.
KOVListValKOVBaseUnknown_var PartPorts(KOVBaseUnknown* part, int selector,
                                       KOVUnicodeString& application, bool* unread = nullptr) {
  KOVListValKOVBaseUnknown_var ports;
  // Emptied first, so that an early return cannot leave the caller with the name of an earlier
  // object.
  application = KOVUnicodeString();
  KOVITevAppObject_var appObject(part);
  KOVITevPorts_var tevPorts(appObject);
  if (!appObject || !tevPorts)
    return ports;
  // A name or a listing that cannot be read leaves the ports unknown, not absent.
  if (FAILED(appObject->GetApplicationName(application)) || application.IsNull() ||
      FAILED(tevPorts->ListPorts(application, ports, selector, 0))) {
    // Drops whatever a failing listing had already added, so that callers do not work on part of
    // the ports.
    ports.RemoveAll();
    if (unread)
      *unread = true;
  }
  return ports;
}

// The quicksort of the three sorts: Hoare partitions around the middle key. Keys are derived
// once, since they only move with their names.
template <class SwapParallel>
void SortByKey(KOVListValKOVUnicodeString& names, int parallelSize, int low, int high,
               SwapParallel&& swapParallel) {
  // The names, their keys and the caller's parallel list are permuted by the same swaps, so entry
  // k of one still belongs to entry k of the others afterwards. A high of -1 stands for the end of
  // the list, and a parallelSize of -1 says there is no parallel list to check.
  const int size = names.Size();
  if (high == -1)
    high = size;
  // Positions start at 1. A parallel list of another length, or a range outside the names, leaves
  // everything unsorted and unreported; an empty list stops here too, as low is then above the
  // size. A range of one entry needs no work.
  if ((parallelSize >= 0 && parallelSize != size) || low < 1 || low > size || high > size ||
      low >= high)
    return;
  // One slot more than the names, so that keys take the same positions from 1 as the list; slot 0
  // stays unused.
  std::vector<KOVUnicodeString> keys(static_cast<std::size_t>(size) + 1);
  for (int k = low; k <= high; ++k)
    keys[static_cast<std::size_t>(k)] = KOVL3dAttributeServices::ComparisonName(names[k], 1);
  const auto key = [&keys](int k) -> const KOVUnicodeString& {
    return keys[static_cast<std::size_t>(k)];
  };

  // Ranges do not overlap, so the order they are sorted in does not change the result.
  std::vector<std::pair<int, int>> pending{{low, high}};
  // An explicit stack replaces recursion, so an unlucky choice of pivots makes this vector longer
  // and not the call stack deeper.
  while (!pending.empty()) {
    const auto [first, last] = pending.back();
    pending.pop_back();
    if (first >= last)
      continue;
    // The pivot is a copy because the swaps below move keys, and a reference would change value in
    // the middle of a partition. The middle is rounded down so that j ends below last: for the
    // range 1 to 2 the pivot is key 1. Taking key 2 with sorted keys would leave j at 2 and push
    // the same range again without end.
    const KOVUnicodeString pivot = key((first + last) / 2);
    int i = first - 1;
    int j = last + 1;
    // With keys c, a, b in 1 to 3 the pivot is a: i stops at 1 and j at 2, and the swap gives a,
    // c, b. Then i stops at 2 and j at 1, which ends the pass with the ranges 2 to 3 and 1 to 1.
    // Both scans stop on a key equal to the pivot, which keeps them inside the range.
    for (;;) {
      do
        ++i;
      while (pivot.SortCompare(key(i)) > 0);
      do
        --j;
      while (pivot.SortCompare(key(j)) < 0);
      if (i >= j)
        break;
      // The three swaps belong together: leaving out the one for the keys would make later
      // comparisons judge names by the keys of others.
      names.Swap(i, j);
      std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
      swapParallel(i, j);
    }
    // No key up to j sorts after the pivot and none beyond j sorts before it, so the two parts can
    // be sorted separately. The split is at j, not at i, because i may already have passed it.
    pending.emplace_back(j + 1, last);
    pending.emplace_back(first, j);
  }
}

}  // namespace

// ------------------------------------------------------------------------------------ names

KOVUnicodeString KOVL3dAttributeServices::AttributeName(const KOVUnicodeString& name) {
  // Cuts a name down in three steps: the path before a separator, then the "V_" prefix, then what
  // starts at a parenthesis. "Part\V_NominalSize(mm)" becomes "V_NominalSize(mm)", then
  // "NominalSize(mm)", then "NominalSize".
  const int backslash = name.SearchSubString(KOVUnicodeString("\\"), -1, 0);
  const int slash = name.SearchSubString(KOVUnicodeString("/"), -1, 0);
  // A separator that is not found gives -1, so a name without a path starts at 0 and is kept
  // whole.
  const int start = std::max(backslash, slash) + 1;
  KOVUnicodeString result = name.SubString(start, name.GetLengthInChar() - start);
  // The prefix is tested after the path is gone, since it stands at the start of the last element
  // and not at the start of the full name.
  if (Matches(result.SubString(0, 2), "V_"))
    result = result.SubString(2, result.GetLengthInChar() - 2);
  const int suffix = result.SearchSubString(KOVUnicodeString("("), -1, 0);
  if (suffix >= 0)
    result = result.SubString(0, suffix);
  return result;
}

// Splits the reduced name into a base and its trailing digits: "V_Size12" gives "Size" and 12, and
// "Size" gives "Size" and 0. A name that is empty or all digits has no base, leaves the number at
// -1 and fails.
long KOVL3dAttributeServices::GetNameData(const KOVUnicodeString& name, KOVUnicodeString& baseName,
                                          int& number) {
  number = -1;
  const KOVUnicodeString attribute = AttributeName(name);
  int end = attribute.GetLengthInChar();
  // Walks back from the end, so digits inside the name stay in the base: "A1B2" splits into "A1B"
  // and 2.
  while (end > 0 && attribute[end - 1].IsDigit())
    --end;
  baseName = attribute.SubString(0, end);
  if (!baseName.IsNull()) {
    number = 0;
    // A run of digits too long for an integer is no number: it stays in the base name.
    if (end < attribute.GetLengthInChar() &&
        !attribute.SubString(end, attribute.GetLengthInChar() - end).ConvertToNum(&number, "%d")) {
      baseName = attribute;
      // Set again because the failed conversion was given this variable to write to.
      number = 0;
    }
  }
  return number < 0 ? E_FAIL : S_OK;
}

// The result code is dropped: a name made of digits alone simply gives an empty base name.
KOVUnicodeString KOVL3dAttributeServices::BaseName(const KOVUnicodeString& name) {
  KOVUnicodeString baseName;
  int number = -1;
  GetNameData(name, baseName, number);
  return baseName;
}

// Gives -1 when the name has no base and 0 when it has no usable number, so "Size" and "Size0"
// cannot be told apart here.
int KOVL3dAttributeServices::NameNumber(const KOVUnicodeString& name) {
  KOVUnicodeString baseName;
  int number = -1;
  GetNameData(name, baseName, number);
  return number;
}

// Builds the numbered form that GetNameData splits again: "Size" with 3 gives "Size3". Numbers
// below 1 add nothing, so both "no number" results of NameNumber, 0 and -1, give the name back
// unchanged.
KOVUnicodeString KOVL3dAttributeServices::NumberedName(const KOVUnicodeString& name,
                                                       const int& number) {
  if (number < 1)
    return name;
  KOVUnicodeString suffix;
  suffix.BuildFromNum(number, "%d");
  return name + suffix;
}

// Gives the form in which names are compared and sorted. Mode 0 also drops the trailing number,
// other modes keep it: "V_Size_2" becomes "size" in mode 0 and "size_2" in mode 1.
KOVUnicodeString KOVL3dAttributeServices::ComparisonName(const KOVUnicodeString& name,
                                                         const int& mode) {
  KOVUnicodeString result = mode != 0 ? AttributeName(name) : BaseName(name);
  result.Strip();
  const KOVUnicodeChar underscore('_');
  int first = 0;
  int end = result.GetLengthInChar();
  // Trimming comes after the number has been removed, because that can uncover an underscore, as
  // in "Size_" from "Size_2". A name of underscores alone ends with first equal to end and gives
  // an empty text.
  while (first < end && result[first] == underscore)
    ++first;
  while (end > first && result[end - 1] == underscore)
    --end;
  result = result.SubString(first, end - first);
  result.ToLower();
  return result;
}

// Keeps the sign of SortCompare, the same test the sorts use on mode 1 keys. Zero therefore means
// equal after reduction, not identical: "V_Size" and "size" compare as equal.
int KOVL3dAttributeServices::CompareNames(const KOVUnicodeString& first,
                                          const KOVUnicodeString& second, const int& mode) {
  return ComparisonName(first, mode).SortCompare(ComparisonName(second, mode));
}

// ----------------------------------------------------------------------------------- values

int KOVL3dAttributeServices::IsValueSet(const KOVUnicodeString& value) {
  if (value.IsNull() || Matches(value, "<Unset>"))
    return 0;
  const KOVUnicodeString unset = KOVMsgCatalog::BuildMessage(
      KOVString("KOVTev3DLayout"), KOVString("UnsetValue"), nullptr, KOVUnicodeString());
  return value.Compare(unset) != 0 ? 0 : 1;
}

int KOVL3dAttributeServices::IsValueDefined(const KOVUnicodeString& value) {
  return IsValueSet(value) && !Matches(value, "UNDEFINED") ? 1 : 0;
}

// The larger of the two tolerances counts, the relative one being scaled by the larger magnitude.
// For 1000 and 1000.5 with 0.1 absolute and 0.001 relative the limit is 1.0005, so the difference
// of 0.5 is within it. The test is strict: with both tolerances at zero even equal values give 0.
int KOVL3dAttributeServices::IsInTolerance(const double& first, const double& second,
                                           const double& absolute, const double& relative) {
  const double limit = std::max(relative * std::max(std::fabs(first), std::fabs(second)), absolute);
  return std::fabs(first - second) < limit ? 1 : 0;
}

namespace {
// 1 when every position i of the first lists finds a position j of the second ones that
// matches it and answers for no other i: the lists hold the same entries, repeats included.
template <class Matches>
int MatchAsMultisets(int size, Matches matches) {
  // Both lists must have the given size, which the callers check first. Marking positions as used
  // is what makes repeats count: for A, A, B against A, B, B the second A finds no free partner
  // and the result is 0. Taking the first free match is enough as long as matching means equality.
  std::vector<bool> used(static_cast<std::size_t>(size) + 1, false);
  for (int i = 1; i <= size; ++i) {
    int found = 0;
    for (int j = 1; j <= size && !found; ++j)
      if (!used[static_cast<std::size_t>(j)] && matches(i, j))
        found = j;
    if (!found)
      return 0;
    used[static_cast<std::size_t>(found)] = true;
  }
  return 1;
}
}  // namespace

// Order does not matter, repeats do. Two empty lists are not equal here, so a caller cannot take
// "nothing to compare" for a match. A Compare result of 2 is the one that counts as equal.
int KOVL3dAttributeServices::AreValueSetsEqual(const KOVListValKOVUnicodeString& first,
                                               const KOVListValKOVUnicodeString& second) {
  if (first.Size() == 0 || first.Size() != second.Size())
    return 0;
  return MatchAsMultisets(first.Size(),
                          [&](int i, int j) { return first[i].Compare(second[j]) == 2; });
}

// A value and its standard are matched as a pair at the same position. 80/A and 100/B against 80/B
// and 100/A gives 0, although the values and the standards taken separately hold the same entries.
int KOVL3dAttributeServices::AreValueStandardSetsEqual(
    const KOVListValKOVUnicodeString& firstValues, const KOVListValKOVUnicodeString& firstStandards,
    const KOVListValKOVUnicodeString& secondValues,
    const KOVListValKOVUnicodeString& secondStandards) {
  const int size = firstValues.Size();
  if (size == 0 || secondValues.Size() != size || firstStandards.Size() != size ||
      secondStandards.Size() != size)
    return 0;
  return MatchAsMultisets(size, [&](int i, int j) {
    return secondValues[j].Compare(firstValues[i]) == 2 &&
           secondStandards[j].Compare(firstStandards[i]) == 2;
  });
}

// Combines values into one text: "80" and "80" give "80", while "80" and "100" give "80 X 100".
// Once one value differs the repeats are kept too, so "80", "80", "100" gives "80 X 80 X 100", in
// list order. An empty list is refused and leaves the result empty.
long KOVL3dAttributeServices::GenerateStringAttrValue(const KOVListValKOVUnicodeString& values,
                                                      KOVUnicodeString& combined) {
  combined = KOVUnicodeString();
  if (values.Size() == 0)
    return E_INVALIDARG;
  KOVUnicodeString joined = values[1];
  bool differs = false;
  for (int k = 2; k <= values.Size(); ++k) {
    joined = joined + KOVUnicodeString(" X ") + values[k];
    // Comparing neighbours is enough: if no value differs from the one before it, they are all the
    // same.
    if (!(values[k] == values[k - 1]))
      differs = true;
  }
  combined = differs ? joined : values[values.Size()];
  return S_OK;
}

// ---------------------------------------------------------------------------------- sorting

void KOVL3dAttributeServices::SortAttributeNames(KOVListValKOVUnicodeString& names,
                                                 KOVListValKOVBaseUnknown_var& objects,
                                                 const int& low, const int& high) {
  // Each object follows its name. The lists must have the same length, otherwise SortByKey leaves
  // both as they are.
  SortByKey(names, objects.Size(), low, high, [&objects](int i, int j) { objects.Swap(i, j); });
}

// Sorts the names alone: -1 switches off the length check, and the empty function takes the place
// of the second swap.
void KOVL3dAttributeServices::SortAttributeNames(KOVListValKOVUnicodeString& names, const int& low,
                                                 const int& high) {
  SortByKey(names, -1, low, high, [](int, int) {});
}

// Keeps each value at the position of its name, under the same equal-length rule as the sort with
// objects.
void KOVL3dAttributeServices::SortAttributes(KOVListValKOVUnicodeString& names,
                                             KOVListValKOVUnicodeString& values, const int& low,
                                             const int& high) {
  SortByKey(names, values.Size(), low, high, [&values](int i, int j) { values.Swap(i, j); });
}

// -------------------------------------------------------------------------- object reads

long KOVL3dAttributeServices::GetObjectAttribute(const KOVUnicodeString& application,
                                                 KOVBaseUnknown* object,
                                                 const KOVUnicodeString& attributeName,
                                                 KOVUnicodeString& value, KOVIVrqParm** parameter) {
  if (!object || attributeName.IsNull())
    return E_INVALIDARG;
  // Cleared only after the argument check, so a call refused with E_INVALIDARG leaves the caller's
  // value and parameter as they were.
  value = KOVUnicodeString();
  if (parameter)
    *parameter = nullptr;
  KOVITevObject_var tev(object);
  if (!tev)
    return E_FAIL;
  // The caller's application comes first here, and the object's own is read only when none was
  // given.
  KOVUnicodeString used = application;
  if (used.IsNull() && FAILED(tev->GetApplicationName(used)))
    return E_FAIL;
  KOVITevAttribute_var access = SubObject<KOVITevAttribute>(tev, used);
  KOVIVrqParm_var found = ParameterOf(access, attributeName);
  if (!found)
    return E_FAIL;
  // The parameter goes out before the text is read, so if handing it out fails the value stays
  // empty along with the error.
  if (parameter && FAILED(HandOut(KOVL3d::Query<KOVIVrqParm>(found), *parameter)))
    return E_FAIL;
  // The text is returned as shown, without a test for an unset or undefined value; callers that
  // need a real value must check it themselves.
  value = found->Show();
  return S_OK;
}

// Collects the attributes that hold a defined value into two lists with matching positions. The
// standard is kept apart from them and returned in its own argument.
long KOVL3dAttributeServices::GetObjectAttributes(const KOVUnicodeString& application,
                                                  KOVBaseUnknown* object,
                                                  KOVUnicodeString& standard,
                                                  KOVListValKOVUnicodeString& names,
                                                  KOVListValKOVUnicodeString& values) {
  standard = KOVUnicodeString();
  names.RemoveAll();
  values.RemoveAll();
  KOVITevObject_var tev(object);
  if (!tev)
    return E_FAIL;
  KOVITevAttribute_var access = SubObject<KOVITevAttribute>(tev, OwnFirst(tev, application));
  KOVListValKOVUnicodeString listed;
  if (!access || FAILED(access->ListAttributes(listed)))
    return E_FAIL;
  for (const KOVUnicodeString& name : listed) {
    KOVIVrqParm_var parameter = ParameterOf(access, name);
    KOVIVrqInst_var knowledge(parameter);
    // Parameters without a value are dropped before their text is asked for; the text test below
    // then removes those that merely display an undefined value.
    if (!knowledge || !knowledge->IsValuated())
      continue;
    const KOVUnicodeString value = parameter->Show();
    if (!IsValueDefined(value))
      continue;
    if (Matches(name, "V_Standard")) {
      standard = value;
    } else {
      names.Append(name);
      values.Append(value);
    }
  }
  // The standard does not count: an object whose sole defined attribute is its standard fails,
  // although the standard has been filled in.
  return names.Size() > 0 ? S_OK : E_FAIL;
}

// The application decides which attribute holds the nominal size, so the name is looked up first
// and returned with the value. Without an application component there is no default name, and the
// call fails.
long KOVL3dAttributeServices::GetObjectNominalSize(const KOVUnicodeString& application,
                                                   KOVBaseUnknown* object,
                                                   KOVUnicodeString& attributeName,
                                                   KOVUnicodeString& value) {
  attributeName = KOVUnicodeString();
  value = KOVUnicodeString();
  KOVITevObject_var tev(object);
  if (!tev)
    return E_FAIL;
  const KOVUnicodeString used = OwnFirst(tev, application);
  KOVITevAttribute_var access = SubObject<KOVITevAttribute>(tev, used);
  if (!access)
    return E_FAIL;
  if (KOVITevApplication_var app = ApplicationComponent<KOVITevApplication>(used))
    app->GetNominalSizeAttributeName(attributeName);
  if (!attributeName.IsNull())
    if (KOVIVrqParm_var parameter = ParameterOf(access, attributeName))
      value = parameter->Show();
  // On failure the outputs may still be filled: a size shown as "UNDEFINED" comes back as that
  // text together with E_FAIL.
  return IsValueDefined(value) ? S_OK : E_FAIL;
}

// Works like GetObjectNominalSize but has a default name, so a specification can still be found
// when the application component is missing or names no attribute.
long KOVL3dAttributeServices::GetPartSpec(const KOVUnicodeString& application,
                                          KOVBaseUnknown* object, KOVUnicodeString& specification) {
  specification = KOVUnicodeString();
  KOVITevObject_var tev(object);
  if (!tev)
    return E_FAIL;
  const KOVUnicodeString used = OwnFirst(tev, application);
  KOVUnicodeString attributeName("V_PipeSpecification");
  if (KOVITevApplication_var app = ApplicationComponent<KOVITevApplication>(used)) {
    // Read into a separate text, so that a failed or empty answer does not overwrite the default
    // name.
    KOVUnicodeString own;
    if (SUCCEEDED(app->GetSpecificationAttributeName(own)) && !own.IsNull())
      attributeName = own;
  }
  KOVITevAttribute_var access = SubObject<KOVITevAttribute>(tev, used);
  // A null access needs no test of its own: ParameterOf then gives null, the specification stays
  // empty and the last line fails.
  if (KOVIVrqParm_var parameter = ParameterOf(access, attributeName))
    specification = parameter->Show();
  return IsValueDefined(specification) ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------- port reads

namespace {
long ReadPortAttribute(const KOVUnicodeString& application, KOVL3dPortData* port,
                       const KOVUnicodeString& name, KOVUnicodeString& attributeName,
                       KOVUnicodeString& value) {
  attributeName = KOVUnicodeString();
  value = KOVUnicodeString();
  if (!port)
    return E_INVALIDARG;
  // The name is returned even if the read fails, so the caller can tell which attribute was asked
  // for.
  attributeName = name;
  return port->GetAttributeValue(attributeName, value, application);
}
}  // namespace

// The default name applies when there is no port, no component for the application, or the
// component fails to answer. A null port skips the lookup and is refused by ReadPortAttribute.
long KOVL3dAttributeServices::GetPortNominalSize(const KOVUnicodeString& application,
                                                 KOVL3dPortData* port,
                                                 KOVUnicodeString& attributeName,
                                                 KOVUnicodeString& value) {
  KOVUnicodeString name("V_NominalSize");
  if (port)
    if (KOVITevApplication_var app = ApplicationComponent<KOVITevApplication>(application)) {
      KOVUnicodeString own;
      if (SUCCEEDED(app->GetNominalSizeAttributeName(own)))
        name = own;
    }
  return ReadPortAttribute(application, port, name, attributeName, value);
}

long KOVL3dAttributeServices::GetPortShapeForHVAC(const KOVUnicodeString& application,
                                                  KOVL3dPortData* port,
                                                  KOVUnicodeString& attributeName,
                                                  KOVUnicodeString& value) {
  return ReadPortAttribute(application, port, KOVUnicodeString("V_Shape"), attributeName, value);
}

long KOVL3dAttributeServices::GetPortStandard(const KOVUnicodeString& application,
                                              KOVL3dPortData* port, KOVUnicodeString& attributeName,
                                              KOVUnicodeString& value) {
  return ReadPortAttribute(application, port, KOVUnicodeString("V_Standard"), attributeName, value);
}

// Asks the port first and then, if the read failed and left no text, the object that the port
// belongs to, under the same attribute name.
long KOVL3dAttributeServices::GetRealisationTypeForRaceway(const KOVUnicodeString& application,
                                                           KOVL3dPortData* port,
                                                           KOVUnicodeString& attributeName,
                                                           KOVUnicodeString& value) {
  const KOVUnicodeString name("V_RealisationType");
  long rc = ReadPortAttribute(application, port, name, attributeName, value);
  // A null port ends here with the error from the first read, which keeps the calls on port below
  // valid.
  if (!port || SUCCEEDED(rc) || !value.IsNull())
    return rc;

  // The port does not say: its owner does.
  KOVIPLMNavOccurrence_var owner;
  rc = port->GetPortContext(Into(owner));
  if (FAILED(rc) || !owner)
    return rc;
  KOVITevObject_var tev(owner);
  if (!tev)
    return rc;
  KOVITevAttribute_var access;
  rc = tev->GetSubObject(application, IID_KOVITevAttribute, Into(access));
  if (FAILED(rc) || !access)
    return rc;
  KOVIVrqParm_var parameter;
  rc = access->GetAttribute(name, Into(parameter));
  if (FAILED(rc) || !parameter)
    return rc;
  if (KOVIVrqInst_var knowledge = parameter)
    value = knowledge->Show();
  // The code is that of the last step that ran, not of the first read on the port. A success can
  // come with an empty value, so callers have to look at the value as well.
  return rc;
}

// Lists the attributes that have a defined value on both ports, as three lists with matching
// positions. If the first port has a size and a shape and the second a size alone, only the size
// is kept. The candidates come from the first port, so a name known to the second alone does not
// appear.
long KOVL3dAttributeServices::GetMatchingPortAttributes(
    const KOVUnicodeString& application, KOVL3dPortData* firstPort, KOVL3dPortData* secondPort,
    KOVUnicodeString& firstStandard, KOVUnicodeString& secondStandard,
    KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& firstValues,
    KOVListValKOVUnicodeString& secondValues) {
  firstStandard = KOVUnicodeString();
  secondStandard = KOVUnicodeString();
  names.RemoveAll();
  firstValues.RemoveAll();
  secondValues.RemoveAll();
  if (!firstPort || !secondPort)
    return E_FAIL;

  KOVListValKOVUnicodeString listed;
  firstPort->GetAttributeNames(listed, application);
  for (const KOVUnicodeString& name : listed) {
    // Both texts are new for each name, so a failed read leaves an empty text, which counts as
    // undefined, and not the value of the previous name.
    KOVUnicodeString first;
    KOVUnicodeString second;
    firstPort->GetAttributeValue(name, first, application);
    secondPort->GetAttributeValue(name, second, application);
    if (!IsValueDefined(first) || !IsValueDefined(second))
      continue;
    if (Matches(name, "V_Standard")) {
      firstStandard = first;
      secondStandard = second;
    } else {
      names.Append(name);
      firstValues.Append(first);
      secondValues.Append(second);
    }
  }
  // The loop takes the standards just when both ports have one. This second read fills in a
  // standard that one port has alone, or that the first port did not list.
  const KOVUnicodeString standard("V_Standard");
  if (!IsValueDefined(firstStandard))
    firstPort->GetAttributeValue(standard, firstStandard, application);
  if (!IsValueDefined(secondStandard))
    secondPort->GetAttributeValue(standard, secondStandard, application);
  // Standards without a common attribute are not enough: the call then fails, with the standards
  // still filled in.
  return names.Size() > 0 ? S_OK : E_FAIL;
}

// The output lists must arrive empty; they are refused otherwise, not cleared. Elements that are
// no parameter or have no name are left out, so positions in the results need not match those in
// the input, and S_OK may come with empty lists.
long KOVL3dAttributeServices::GetAttributeNamesValuesFromVrqParms(
    const KOVListValKOVBaseUnknown_var& parameters, KOVListValKOVUnicodeString& names,
    KOVListValKOVUnicodeString& values) {
  if (parameters.Size() == 0 || names.Size() != 0 || values.Size() != 0)
    return E_INVALIDARG;
  for (const KOVBaseUnknown_var& element : parameters) {
    KOVIVrqParm_var parameter(element);
    if (!parameter)
      continue;
    const KOVUnicodeString name = parameter->GetName();
    const KOVUnicodeString value = parameter->Show();
    if (name.IsNull())
      continue;
    names.Append(name);
    values.Append(value);
  }
  return S_OK;
}

// Chooses one of three sources in a fixed order: a support definition, then an equipment, then the
// "V_SubPartType" attribute. The first that applies decides, and a failure there does not lead on
// to the next.
long KOVL3dAttributeServices::GetSubType(KOVBaseUnknown* object, KOVUnicodeString& subType) {
  if (!object)
    return E_INVALIDARG;
  subType = KOVUnicodeString();
  KOVITevObject_var tev(object);
  if (!tev)
    return E_FAIL;
  KOVUnicodeString application;
  // The result is not tested, as the application is used by the last of the three sources alone.
  tev->GetApplicationName(application);

  KOVISptSupportDefinition_var definition(object);
  KOVISptSupportDefinitionOcc_var placed(object);
  if (definition || placed) {
    KOVITevPLMAttrAccess_var access(object);
    // A support without this access counts as having no subtype: success with an empty text.
    if (!access)
      return S_OK;
    KOVIVrqParm_var parameter;
    const long rc = access->GetParameter(KOVUnicodeString("V_Tev_SubType"), Into(parameter));
    if (KOVIVrqInst_var knowledge = parameter)
      subType = knowledge->Show();
    return rc;
  }

  // Here a failed read is reported as E_FAIL whatever the code was, while the support branch above
  // passes on the code it received.
  if (KOVITevEquipment_var equipment = SubObject<KOVITevEquipment>(tev, KOVUnicodeString()))
    return FAILED(equipment->GetSubType(subType)) ? E_FAIL : S_OK;

  KOVITevAttribute_var access = SubObject<KOVITevAttribute>(tev, application);
  if (!access)
    return E_FAIL;
  KOVIVrqParm_var parameter = ParameterOf(access, KOVUnicodeString("V_SubPartType"));
  if (!parameter)
    return E_FAIL;
  subType = parameter->Show();
  return S_OK;
}

// The arguments are checked before forwarding; a refused call does not touch the value.
long KOVL3dAttributeServices::GetStringAttrValueFromElecEntity(
    KOVBaseUnknown* entity, const KOVUnicodeString& attributeName, KOVUnicodeString& value) {
  if (!entity || attributeName.IsNull())
    return E_INVALIDARG;
  return KOVTevExtServices::GetStringAttributeFromElecEntity(entity, attributeName, value);
}

// Writes the converted coordinates as one text separated by commas: "10", "20" and "30" give
// "10,20,30". The text is emptied first and stays empty on failure.
long KOVL3dAttributeServices::ConvertAbsoluteCoordToSrsCoord(const KOVMathPoint& point,
                                                             KOVUnicodeString& text) {
  text = KOVUnicodeString();
  KOVISrsCoordinateConverter_var converter;
  const long made = KOVSrsInstantiateService::CreateSrsCoordinateConverter(Into(converter));
  if (FAILED(made) || !converter)
    return E_FAIL;
  KOVListValKOVUnicodeString coordinates;
  // Receives the system that the converter hands back with the coordinates; it is not used
  // further.
  KOVBaseUnknown_var system;
  const long rc = converter->ConvertToSrsCoordinates(point, coordinates, Into(system));
  // Fewer than three coordinates would make the accesses below run past the list, so another count
  // is treated as a failed conversion.
  if (FAILED(rc) || coordinates.Size() != 3)
    return E_FAIL;
  const KOVUnicodeString separator(",");
  text = coordinates[1] + separator + coordinates[2] + separator + coordinates[3];
  return S_OK;
}

// Adds "(string)" to the alias of each attribute found to be of type String, so "Shape" becomes
// "Shape(string)". AttributeName cuts at the parenthesis and gives the bare name back. Calling
// this twice on the same aliases adds the suffix twice. Lists of different lengths are left
// untouched.
void KOVL3dAttributeServices::IdentifyAttrTypeAndAppendInAlias(
    const KOVUnicodeString& application, KOVListValKOVUnicodeString names,
    KOVListValKOVUnicodeString& aliases) {
  if (names.Size() != aliases.Size())
    return;
  KOVITevAppTypes_var types = ApplicationComponent<KOVITevAppTypes>(application);
  KOVListValKOVUnicodeString known;
  KOVListValKOVBaseUnknown_var parameters;
  if (!types || FAILED(types->ListAttributes(KOVUnicodeString(), known, parameters)))
    return;
  for (int i = 1; i <= names.Size(); ++i) {
    // The known names and their parameters share positions, so the place of a name is also that of
    // its parameter. Position 0 means the application does not know the name, which is simply
    // passed over.
    const int position = known.Locate(names[i]);
    if (position > parameters.Size())
      break;
    if (position == 0)
      continue;
    // From here on, a parameter or type that cannot be obtained ends the loop, and the aliases
    // already extended keep their suffix.
    KOVIVrqParm_var parameter(parameters[position].get());
    KOVIVrqInst_var knowledge(parameter);
    if (!knowledge)
      break;
    KOVIType_var type;
    const long typeRead = knowledge->GetType(Into(type));
    if (FAILED(typeRead) || !type)
      break;
    if (Identical(type->GetTypeName(), "String"))
      aliases[i] = aliases[i] + KOVUnicodeString("(string)");
  }
}

// ------------------------------------------------------- propagation and compatibility

long KOVL3dAttributeServices::CheckForAttributeCompatibility(
    KOVBaseUnknown_var& firstObject, KOVBaseUnknown_var& secondObject,
    KOVListValKOVUnicodeString& attributeNames, unsigned char& compatible,
    KOVListValKOVUnicodeString& differingNames, unsigned char skipComparison) {
  // Both results are reset before the checks, so a failing call reports incompatible. If a later
  // name fails, differingNames may already hold the earlier differences; the list is complete only
  // with S_OK.
  differingNames.RemoveAll();
  compatible = 0;
  if (!firstObject || !secondObject)
    return E_INVALIDARG;
  KOVITevObject_var first(firstObject);
  KOVITevObject_var second(secondObject);
  if (!first || !second)
    return E_FAIL;
  KOVUnicodeString application;
  KOVUnicodeString other;
  // Attributes are compared only within one application: two empty names are refused too, although
  // they would be equal.
  if (FAILED(first->GetApplicationName(application)) || FAILED(second->GetApplicationName(other)) ||
      application.IsNull() || other.IsNull() || !(application == other))
    return E_FAIL;
  KOVITevAttribute_var firstAccess = SubObject<KOVITevAttribute>(first, application);
  KOVITevAttribute_var secondAccess = SubObject<KOVITevAttribute>(second, other);
  if (!firstAccess || !secondAccess)
    return E_FAIL;

  // The list works both ways: names passed in are used as given, and an empty list is filled from
  // the application and stays filled for the caller.
  if (attributeNames.Size() == 0) {
    KOVITevApplication_var app = ApplicationComponent<KOVITevApplication>(application);
    if (!app || FAILED(app->ListCompatibilityAttributes(attributeNames)))
      return E_FAIL;
  }
  if (attributeNames.Size() == 0)
    return E_FAIL;

  // Skipping the comparison leaves no differences, so the result is compatible; the call then
  // serves to check the two objects and to get the attribute names.
  if (!skipComparison) {
    for (const KOVUnicodeString& name : attributeNames) {
      if (name.IsNull())
        return E_FAIL;
      KOVIVrqParm_var firstValue = ParameterOf(firstAccess, name);
      KOVIVrqParm_var secondValue = ParameterOf(secondAccess, name);
      if (!firstValue || !secondValue)
        return E_FAIL;
      // Compares the shown texts, so two values that display differently count as different. A
      // parameter missing on either side fails the whole call instead of counting as a difference.
      if (!(firstValue->Show() == secondValue->Show()))
        differingNames.Append(name);
    }
  }
  compatible = differingNames.Size() == 0 ? 1 : 0;
  return S_OK;
}

// Judges the directions of the ports listed on the object that owns the given port, not that port
// alone. If they are all "In" or all "Out" the result is 0, while a mix such as "In" and "Out"
// gives 1.
long KOVL3dAttributeServices::CheckIfGoodFlowDirectionSet(KOVL3dPortData* port,
                                                          unsigned char& good) {
  // Good stays 0 on every failure: a check that could not be made proves nothing.
  good = 0;
  if (!port)
    return E_INVALIDARG;
  KOVBaseUnknown_var portObject;
  const long portRead = port->GetPort(Into(portObject));
  if (FAILED(portRead) || !portObject)
    return E_FAIL;
  KOVITevObject_var portTev(portObject);
  KOVUnicodeString application;
  if (!portTev || FAILED(portTev->GetApplicationName(application)) || application.IsNull())
    return E_FAIL;
  KOVIPLMNavOccurrence_var owner;
  const long ownerRead = port->GetPortContext(Into(owner));
  if (FAILED(ownerRead) || !owner)
    return E_FAIL;
  KOVITevPorts_var tevPorts(owner);
  KOVListValKOVBaseUnknown_var ports;
  if (!tevPorts || FAILED(tevPorts->ListPorts(application, ports, 4, 0)) || ports.Size() == 0)
    return E_FAIL;

  // A single port on an owner of the same application ends the check at once: the call succeeds
  // with good at 0 and the direction is not read. With another application the single direction is
  // judged below.
  if (ports.Size() == 1) {
    KOVITevObject_var ownerTev(owner);
    if (!ownerTev)
      return E_FAIL;
    KOVUnicodeString ownerApplication;
    if (SUCCEEDED(ownerTev->GetApplicationName(ownerApplication)) && !ownerApplication.IsNull() &&
        ownerApplication == application)
      return S_OK;
  }

  std::vector<KOVUnicodeString> directions;
  const KOVUnicodeString direction("V_Direction");
  for (const KOVBaseUnknown_var& listed : ports) {
    KOVIVrqObject_var knowledge(listed);
    KOVUnicodeString value;
    if (!knowledge ||
        FAILED(KOVVrqObjectAttrReadServices::GetValueAsString(knowledge, direction, value)) ||
        value.IsNull())
      return E_FAIL;
    // Keeps distinct values only, so the size of the list tells whether the ports agree: "In",
    // "In", "Out" leaves two entries.
    if (std::find(directions.begin(), directions.end(), value) == directions.end())
      directions.push_back(value);
  }
  // One shared value other than "In" or "Out" is not one-way, so it gives 1, as a mix does.
  const bool oneWay = directions.size() == 1 && (directions.front() == KOVUnicodeString("In") ||
                                                 directions.front() == KOVUnicodeString("Out"));
  good = oneWay ? 0 : 1;
  return S_OK;
}

namespace {
// Whether the port's value of the name reads as set: a text that is set, or any length.
bool ValueReadsAsSet(KOVITevExtAttribute* port, const KOVUnicodeString& name) {
  // The text is asked for first, and if it can be read it decides alone; the length is tried only
  // when the text read fails, and then even 0.0 counts as a value.
  KOVUnicodeString text;
  if (SUCCEEDED(port->GetStringValue(name, text)))
    return KOVL3dAttributeServices::IsValueSet(text) != 0;
  double length = 0.0;
  return SUCCEEDED(port->GetRealValue(name, length));
}
}  // namespace

long KOVL3dAttributeServices::ForcePortAttrFromPartIfUnset(
    KOVBaseUnknown* part, const KOVListValKOVUnicodeString& attributeNames) {
  if (!part || attributeNames.Size() == 0)
    return E_INVALIDARG;
  KOVUnicodeString application;
  bool unread = false;
  // The flag separates two kinds of empty list: ports that could not be read fail the call, while
  // a part without ports goes on and has nothing to copy.
  const KOVListValKOVBaseUnknown_var ports = PartPorts(part, 1, application, &unread);
  if (unread)
    return E_FAIL;
  KOVITevAppObject_var appObject(part);
  KOVITevAttribute_var partAccess(appObject);
  if (!partAccess)
    return E_FAIL;

  // A read or a write that fails leaves a port without the part's value: the call fails, the
  // other ports are still served.
  long rc = S_OK, failed = S_OK;
  for (const KOVUnicodeString& name : attributeNames) {
    for (const KOVBaseUnknown_var& port : ports) {
      KOVITevObject_var portTev(port);
      if (!portTev)
        continue;
      KOVITevExtAttribute_var portExt;
      // A failed request is recorded as a failure, whereas a request that succeeds without an
      // access just means that this port is passed over.
      if (FAILED(portTev->GetSubObject(application, IID_KOVITevExtAttribute, Into(portExt)))) {
        failed = E_FAIL;
        continue;
      }
      if (!portExt)
        continue;
      KOVIVrqParm_var own;
      rc = portExt->GetAttributeParm(name, Into(own));
      if (SUCCEEDED(rc) && own && own->HasValue())
        continue;
      // A parameter that cannot be read, or says it holds nothing, may still hold a value: the
      // port keeps a value that reads as set.
      if (ValueReadsAsSet(portExt, name))
        continue;
      // The part is asked only once the port is known to need the value, so a name missing on the
      // part is no failure while the ports have their own values.
      KOVIVrqParm_var source;
      rc = partAccess->GetAttribute(name, Into(source));
      if (FAILED(rc) || !source) {
        failed = FAILED(rc) ? rc : E_FAIL;
        continue;
      }
      // Reading went through the extended access, but the write needs the port's plain attribute
      // access; a port without it counts as a failed write.
      KOVITevAttribute_var portAccess(port);
      rc = portAccess ? portAccess->SetAttribute(name, source) : E_FAIL;
      if (FAILED(rc))
        failed = rc;
    }
  }
  return FAILED(failed) ? failed : rc;
}

namespace {
// The extended attribute access of a port that takes part in a part's value; S_FALSE for an
// attachment port, E_FAIL when the port cannot tell.
long ContributingPort(KOVBaseUnknown* port, const KOVUnicodeString& application,
                      KOVITevExtAttribute_var& access) {
  access = KOVITevExtAttribute_var();
  KOVITevObject_var tev(port);
  KOVITevPort_var tevPort(port);
  if (!tev || !tevPort)
    return E_FAIL;
  access = SubObject<KOVITevExtAttribute>(tev, application);
  int attachment = 0;
  if (!access || FAILED(tevPort->IsAttachmentPort(attachment)))
    return E_FAIL;
  // S_FALSE is a success code, so callers test FAILED first and then compare with S_FALSE; testing
  // for success alone would let attachment ports contribute.
  return attachment ? S_FALSE : S_OK;
}

// The texts of the ports to combine, S_FALSE for none; unread tells that a contributing port's
// text could not be read, so that the combined value may lack it.
long TextsToCombine(const KOVUnicodeString& application, const KOVListValKOVBaseUnknown_var& ports,
                    const KOVUnicodeString& attributeName, KOVListValKOVUnicodeString& kept,
                    bool& unread) {
  // An empty application or port list is an error here, which is how a port listing that failed
  // earlier reaches the caller.
  if (application.IsNull() || ports.Size() == 0 || attributeName.IsNull())
    return E_INVALIDARG;
  for (const KOVBaseUnknown_var& port : ports) {
    KOVITevExtAttribute_var access;
    const long rc = ContributingPort(port, application, access);
    // One port that cannot tell its kind fails the whole read, since its value might belong in the
    // result.
    if (FAILED(rc))
      return E_FAIL;
    if (rc == S_FALSE)
      continue;
    KOVUnicodeString text;
    // An unreadable text sets the flag and the loop goes on, while a text that is read but empty
    // is left out without a flag.
    if (FAILED(access->GetStringValue(attributeName, text)))
      unread = true;
    else if (!text.IsNull())
      kept.Append(text);
  }
  return kept.Size() == 0 ? S_FALSE : S_OK;
}

// The largest positive length of the ports; unread as for the texts.
long LargestLength(const KOVUnicodeString& application, const KOVListValKOVBaseUnknown_var& ports,
                   const KOVUnicodeString& attributeName, double& value, bool& unread) {
  // Lengths of 80 and 100 give 100, and an attachment port of 150 does not count. If an additional
  // port cannot be read the result is still 100, with unread set.
  value = 0.0;
  if (application.IsNull() || ports.Size() == 0 || attributeName.IsNull())
    return E_INVALIDARG;
  double largest = 0.0;
  bool first = true;
  for (const KOVBaseUnknown_var& port : ports) {
    KOVITevExtAttribute_var access;
    const long rc = ContributingPort(port, application, access);
    if (FAILED(rc))
      return E_FAIL;
    if (rc == S_FALSE)
      continue;
    double length = 0.0;
    const bool read = SUCCEEDED(access->GetRealValue(attributeName, length));
    if (!read)
      unread = true;
    if (read && (first || length > largest))
      largest = length;
    first = false;
  }
  // Negative lengths end as 0. Unlike the texts, having no contributing port is no special case
  // here: the result is 0 with S_OK.
  value = largest > 0.0 ? largest : 0.0;
  return S_OK;
}

}  // namespace

// Sets the part's attributes from its ports: texts are combined, so "80" and "100" give "80 X
// 100", and of lengths the largest is taken. One failing name does not stop the others, but its
// error is kept for the result.
long KOVL3dAttributeServices::UpdatePartAttrFromPort(
    KOVBaseUnknown* part, const KOVListValKOVUnicodeString& attributeNames) {
  if (!part || attributeNames.Size() == 0)
    return E_INVALIDARG;
  KOVUnicodeString application;
  // No unread flag is requested: a failed listing leaves the list empty, and both combining
  // helpers refuse that with E_INVALIDARG.
  const KOVListValKOVBaseUnknown_var ports = PartPorts(part, 1, application);
  KOVITevExtAttribute_var partExt(part);
  if (!partExt)
    return E_FAIL;

  long rc = S_OK, kept = S_OK;
  for (const KOVUnicodeString& name : attributeNames) {
    KOVUnicodeString type;
    // The part's own type for the attribute selects how the port values are combined. A type other
    // than the two below is left alone, and the name counts as done.
    rc = partExt->GetAttributeType(name, type);
    if (FAILED(rc)) {
      kept = rc;
      continue;
    }
    // A port value that could not be read may be missing from the combined value: the part
    // keeps what it holds, and the call fails.
    bool unread = false;
    if (Identical(type, "String")) {
      KOVListValKOVUnicodeString texts;
      KOVUnicodeString text;
      rc = TextsToCombine(application, ports, name, texts, unread);
      // S_FALSE: no port holds a text, and the part keeps its own.
      if (rc == S_OK && unread)
        rc = kept = E_FAIL;
      else if (rc == S_OK && SUCCEEDED(rc = GenerateStringAttrValue(texts, text)))
        rc = partExt->SetStringValue(name, text);
    } else if (Identical(type, "LENGTH")) {
      double length = 0.0;
      rc = LargestLength(application, ports, name, length, unread);
      if (SUCCEEDED(rc) && unread)
        rc = kept = E_FAIL;
      else if (SUCCEEDED(rc))
        rc = partExt->SetRealValue(name, length);
    }
    // A name the part did not get fails the call, whatever the later names give.
    if (FAILED(rc))
      kept = rc;
  }
  // With several failures the last one is returned. Without a failure it is the code of the last
  // name, which may be S_FALSE when no port had a text for it.
  return FAILED(kept) ? kept : rc;
}

// Computes the text that UpdatePartAttrFromPort would combine, for ports supplied by the caller
// and without writing it anywhere.
long KOVL3dAttributeServices::ComputeStringAttrValue(const KOVUnicodeString& application,
                                                     const KOVListValKOVBaseUnknown_var& ports,
                                                     const KOVUnicodeString& attributeName,
                                                     KOVUnicodeString& value) {
  value = KOVUnicodeString();
  bool unread = false;
  KOVListValKOVUnicodeString texts;
  const long rc = TextsToCombine(application, ports, attributeName, texts, unread);
  // S_FALSE is passed on with an empty value and means that no contributing port had a text.
  return rc == S_OK ? GenerateStringAttrValue(texts, value) : rc;
}

// Gives the largest length over the caller's ports; the value is 0 on failure, so the code must be
// checked to tell that from a real 0.
long KOVL3dAttributeServices::ComputeLengthAttrValue(const KOVUnicodeString& application,
                                                     const KOVListValKOVBaseUnknown_var& ports,
                                                     const KOVUnicodeString& attributeName,
                                                     double& value) {
  bool unread = false;
  return LargestLength(application, ports, attributeName, value, unread);
}

// Has the same preconditions as GetAttributeNamesValuesFromVrqParms, but a parameter with an empty
// name is kept, so the results can contain empty names.
long KOVL3dAttributeServices::GetAttributeNamesValuesFromDovParms(
    const KOVListValKOVBaseUnknown_var& parameters, KOVListValKOVUnicodeString& names,
    KOVListValKOVUnicodeString& values) {
  if (parameters.Size() == 0 || names.Size() != 0 || values.Size() != 0)
    return E_INVALIDARG;
  for (const KOVBaseUnknown_var& element : parameters) {
    KOVIVrqParm_var parameter = element;
    // Elements that are no parameter are left out of both lists, which keeps names and values at
    // matching positions.
    if (parameter == NULL_var)
      continue;
    names.Append(parameter->GetName());
    values.Append(parameter->Show());
  }
  return S_OK;
}
