/*
 * Finds the gap for a raceway part in a table of its application's specification resource. One
 * entry point collects the search attributes from the port being placed on, the other takes them
 * from the caller; both then locate the table, keep the rows that agree with the attributes and
 * read the gap from the first of them. The found flag says that a table was located, not that a
 * gap was read, so the return code must be checked too. Names and values travel as parallel lists
 * that count from 1.
 */
#include "KOVL3dRacewayGapResourceServices.h"

#include <cstdlib>
#include <string>

#include "KOVIFluPhysicalContext.h"
#include "KOVIL3dRoute.h"
#include "KOVITevApplication.h"
#include "KOVITevObject.h"
#include "KOVIVrqParm.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dIdioms.h"
#include "KOVListOfKOVTevPRMSpecification.h"
#include "KOVTevApplicativeOperationContext.h"
#include "KOVTevPRMSpecification.h"
#include "KOVTevTechVariable.h"

using KOVL3d::Adopt;
using KOVL3d::Identical;
using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

const char kRacewayApplication[] = "KOVRaceway";
// This is the key to look up in the resource. The value stored under it, not this text, is the
// type searched for.
const char kGapResourceKey[] = "GapManagement";
const char kPartTypeAttribute[] = "V_PartType";

// The gap table of the application's specification for the search context; entity, when
// given, is the context occurrence of the place-on port. S_OK with no table (found 0) when the
// resource lacks one of its keys.
long FindGapTable(const KOVUnicodeString& applicationName, KOVBaseUnknown* entity,
                  const KOVUnicodeString& specificationName, KOVITevPRMTable_var& table,
                  KOVITevSpecResource_var& resource) {
  KOVBaseUnknown_var component = KOVL3d::ApplicationComponent(applicationName);
  KOVITevApplication_var application = Query<KOVITevApplication>(component);
  // The name is read only to make sure that the component is a working application; the search
  // itself uses the name passed in.
  KOVUnicodeString reported;
  if (!application || FAILED(application->GetName(reported)) || reported.IsNull())
    return E_FAIL;
  resource = Query<KOVITevSpecResource>(component);
  if (!resource)
    return E_FAIL;

  // A resource without these keys simply has no gap management, so the callers get S_OK and a null
  // table, and leave found at 0. They must test the table before using it.
  KOVUnicodeString resourceType;
  KOVUnicodeString mainSpecification;
  if (FAILED(resource->GetKeyValue(KOVUnicodeString(kGapResourceKey), resourceType)) ||
      resourceType.IsNull() ||
      FAILED(resource->GetKeyValue(KOVUnicodeString("MainSpecification"), mainSpecification)) ||
      mainSpecification.IsNull())
    return S_OK;

  KOVTevApplicativeOperationContext context;
  context.SetApplicationName(applicationName);
  context.SetOperationName(KOVUnicodeString("PartPlace"));
  context.SetSearchedType(resourceType);
  context.SetFilteredAttributes(KOVListValKOVUnicodeString());
  // Only the search that starts from a port has an occurrence to give. GetGapValueUsingAttributes
  // passes null, and the context then carries no entity.
  if (entity)
    context.AddCurrentEntity(KOVUnicodeString("Object_Occurrenece"), entity);

  // The main specification goes in the first list and an optional one from the physical context in
  // the second. The third stays empty but is needed by the call.
  KOVListOfKOVTevPRMSpecification specifications;
  KOVListOfKOVTevPRMSpecification additional;
  KOVListOfKOVTevPRMSpecification others;
  specifications.Append(
      Adopt(new KOVTevPRMSpecification(mainSpecification, specificationName, resource)));
  // A status that cannot be read counts as off. Likewise, a failure in any step below leaves the
  // additional list empty and does not fail the search.
  int additionalOn = 0;
  if (SUCCEEDED(KOVTevTechVariable::GetVariableStatus(KOVString("LA_QMR_AdditionalLocationSpec"),
                                                      additionalOn)) &&
      additionalOn == 1) {
    KOVBaseUnknown_var physical;
    KOVTevPRMSpecification* located = nullptr;
    if (SUCCEEDED(GetKOVITevContext(KOVUnicodeString("FluidicPhysicalContext"), Into(physical))))
      if (KOVIFluPhysicalContext_var view = Query<KOVIFluPhysicalContext>(physical))
        if (SUCCEEDED(view->GetSpecification(located)))
          additional.Append(located);
    // The release stands outside the nested tests so that it also covers a pointer set by a call
    // that then reported failure.
    if (located)
      located->Release();
  }
  const long searched =
      resource->FindTable(context, specifications, additional, others, Into(table), 1);
  // Once both keys are there a table is expected, so not finding one is an error here, unlike the
  // missing keys above.
  if (FAILED(searched) || !table)
    return E_FAIL;
  return S_OK;
}

}  // namespace

long KOVL3dRacewayGapResourceServices::GetGapValueFromPlaceOnPart(
    KOVL3dPortData* placeOnPort, const KOVUnicodeString&, const KOVUnicodeString& specification,
    double& gap, unsigned char& found) {
  if (!placeOnPort)
    return E_INVALIDARG;
  // The outputs are reset only after the port is checked: a null port leaves the caller's values
  // as they were.
  gap = 0.0;
  found = 0;
  KOVIPLMNavOccurrence_var occurrence;
  const long read = placeOnPort->GetPortContext(Into(occurrence));
  if (FAILED(read) || !occurrence)
    return E_FAIL;
  // An occurrence that is not a technological object, or one of another application, is no error.
  // The answer is S_OK with found 0.
  KOVITevObject_var object = Query<KOVITevObject>(occurrence);
  if (!object)
    return S_OK;
  KOVUnicodeString application;
  if (FAILED(object->GetApplicationName(application)) || application.IsNull())
    return E_FAIL;
  if (!Identical(application, kRacewayApplication))
    return S_OK;

  KOVITevPRMTable_var table;
  KOVITevSpecResource_var resource;
  const long rc = FindGapTable(application, occurrence, specification, table, resource);
  if (FAILED(rc) || !table)
    return rc;
  // Set before the attributes are read and the rows filtered, so a later E_FAIL comes with found
  // at 1 and gap at 0.
  found = 1;
  KOVListValKOVUnicodeString names;
  KOVListValKOVUnicodeString values;
  if (FAILED(GetRacewayAttributeFromPlaceOnPort(application, placeOnPort, names, values)))
    return E_FAIL;
  if (FAILED(FilterPRMTable(table, resource, names, values, gap, nullptr)))
    return E_FAIL;
  return S_OK;
}

// Does the same search for attributes the caller already has, without a port. Besides the number
// it hands out the cell's text, which is written only when the whole text was read as a number.
long KOVL3dRacewayGapResourceServices::GetGapValueUsingAttributes(
    const KOVListValKOVUnicodeString& names, const KOVListValKOVUnicodeString& values,
    const KOVUnicodeString& application, const KOVUnicodeString& resourceType,
    const KOVUnicodeString& specification, double& gap, KOVUnicodeString& cellText,
    unsigned char& found) {
  if (names.Size() == 0 || application.IsNull() || resourceType.IsNull())
    return E_INVALIDARG;
  gap = 0.0;
  found = 0;
  KOVITevPRMTable_var table;
  KOVITevSpecResource_var resource;
  const long rc = FindGapTable(application, nullptr, specification, table, resource);
  if (FAILED(rc) || !table)
    return rc;
  found = 1;
  const long filtered = FilterPRMTable(table, resource, names, values, gap, &cellText);
  // Lists of uneven length are detected by FilterPRMTable and reported as a bad argument; its
  // other failures become E_FAIL.
  if (filtered == E_INVALIDARG)
    return E_INVALIDARG;
  return FAILED(filtered) ? E_FAIL : S_OK;
}

namespace {

// Appends the pairs of the read, skipping the part type and the names already there; false
// for a read that failed, gave nothing or uneven lists, or an empty name or value.
bool AppendAttributes(long read, const KOVListValKOVUnicodeString& readNames,
                      const KOVListValKOVUnicodeString& readValues,
                      KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  if (FAILED(read) || readNames.Size() == 0 || readNames.Size() != readValues.Size())
    return false;
  for (int i = 1; i <= readNames.Size(); ++i) {
    const KOVUnicodeString& name = readNames[i];
    if (name.IsNull())
      return false;
    // The first value met for a name wins. If names already holds A with 100, reading A with 120
    // and B with 50 adds only B. Skipped names are passed over before their value is looked at, so
    // an empty value does no harm there.
    if (names.Locate(name) > 0 || Identical(name, kPartTypeAttribute))
      continue;
    if (readValues[i].IsNull())
      return false;
    // Name and value are appended together, after both were found usable, which keeps the lists
    // parallel. Pairs added before a failure are not taken back.
    names.Append(name);
    values.Append(readValues[i]);
  }
  return true;
}

}  // namespace

// Gathers the port's attributes first and the object's second. As AppendAttributes keeps the first
// value of a name, the port's value prevails over the object's.
long KOVL3dRacewayGapResourceServices::GetRacewayAttributeFromPlaceOnPort(
    const KOVUnicodeString& application, KOVL3dPortData* placeOnPort,
    KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  if (application.IsNull() || !placeOnPort)
    return E_INVALIDARG;
  names.RemoveAll();
  values.RemoveAll();
  KOVIPLMNavOccurrence_var occurrence;
  const long contextRead = placeOnPort->GetPortContext(Into(occurrence));
  if (FAILED(contextRead) || !occurrence)
    return E_FAIL;
  KOVBaseUnknown_var context = QueryBase(occurrence);
  if (!context)
    return E_FAIL;
  // For a route the port's own attributes are not read, so its search rests on the object's
  // attributes alone.
  if (!Query<KOVIL3dRoute>(context)) {
    KOVUnicodeString text;
    KOVListValKOVUnicodeString portNames;
    KOVListValKOVUnicodeString portValues;
    const long read = placeOnPort->GetAttributes(text, portNames, portValues, KOVUnicodeString());
    if (!AppendAttributes(read, portNames, portValues, names, values))
      return E_FAIL;
  }
  KOVUnicodeString standard;
  KOVListValKOVUnicodeString objectNames;
  KOVListValKOVUnicodeString objectValues;
  const long read = KOVL3dAttributeServices::GetObjectAttributes(application, context, standard,
                                                                 objectNames, objectValues);
  // The object must supply a usable list even when the port already gave attributes; otherwise the
  // collection fails.
  if (!AppendAttributes(read, objectNames, objectValues, names, values))
    return E_FAIL;
  return S_OK;
}

// Reads the Gap cell of the first row that agrees with the attributes. gap goes to 0 once the
// arguments are accepted and takes its value only after the text has been parsed, so a failure
// past that point leaves 0.
long KOVL3dRacewayGapResourceServices::FilterPRMTable(const KOVITevPRMTable_var& table,
                                                      const KOVITevSpecResource_var& resource,
                                                      const KOVListValKOVUnicodeString& names,
                                                      const KOVListValKOVUnicodeString& values,
                                                      double& gap, KOVUnicodeString* cellText) {
  if (!table || names.Size() == 0 || names.Size() != values.Size() || !resource)
    return E_INVALIDARG;
  gap = 0.0;
  KOVRawCollint rows;
  if (FAILED(GetFilteredRowNumbers(table, resource, names, values, rows)) || rows.Size() == 0)
    return E_FAIL;
  KOVListValKOVUnicodeString columns;
  if (FAILED(table->GetColumnNames(columns)) || columns.Size() == 0)
    return E_FAIL;
  const KOVUnicodeString gapColumn("Gap");
  if (columns.Locate(gapColumn) == 0)
    return E_FAIL;
  // When several rows are retained the first one in table order decides, so the order of the rows
  // in the table matters.
  KOVIVrqParm_var cell;
  const long cellRead = table->GetCell(rows[1], gapColumn, Into(cell));
  if (FAILED(cellRead) || !cell || !cell->HasValue())
    return E_FAIL;
  // The cell holds the gap as its text; its real value is that text read as a number.
  const KOVUnicodeString text = cell->Show();
  // Kept in a named string because end points into its buffer and is compared with it below.
  const std::string digits = text.ToUtf8();
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  // The whole text must be a number: 12.5 is accepted, whereas 12.5mm stops the parse at the m and
  // is refused, as is an empty text.
  if (digits.empty() || end != digits.c_str() + digits.size())
    return E_FAIL;
  gap = value;
  if (cellText)
    *cellText = text;
  return S_OK;
}

long KOVL3dRacewayGapResourceServices::GetFilteredRowNumbers(
    const KOVITevPRMTable_var& table, const KOVITevSpecResource_var& resource,
    const KOVListValKOVUnicodeString& names, const KOVListValKOVUnicodeString& values,
    KOVRawCollint& rows) {
  if (names.Size() == 0 || names.Size() != values.Size() || !resource || !table)
    return E_INVALIDARG;
  // From here on, an empty list with S_OK means that no row fits. FilterPRMTable turns that into a
  // failure.
  rows.RemoveAll();
  int rowCount = 0;
  KOVListValKOVUnicodeString columns;
  table->GetRowCount(rowCount);
  table->GetColumnNames(columns);

  // Each column pairs with the first attribute the resource maps to it.
  KOVRawCollint pairedAttributes;
  // Entry p of one list goes with entry p of the other: an attribute index and the column it is
  // compared with. If the first attribute maps to Width and the second to Height, the pairs are 1
  // with Width and 2 with Height, and a Gap column without an attribute gets none.
  KOVListValKOVUnicodeString pairedColumns;
  for (int c = 1; c <= columns.Size(); ++c)
    for (int k = 1; k <= names.Size(); ++k) {
      KOVUnicodeString column;
      if (SUCCEEDED(resource->GetColumnOfAttribute(names[k], column)) && !column.IsNull() &&
          column == columns[c]) {
        pairedAttributes.Append(k);
        pairedColumns.Append(columns[c]);
        // Stopping here makes a second attribute that maps to the same column have no effect.
        break;
      }
    }
  // Without this return each row would be retained below, since there would be no pair left to
  // reject it.
  if (pairedAttributes.Size() == 0)
    return S_OK;

  for (int r = 1; r <= rowCount; ++r) {
    bool retained = true;
    for (int p = 1; p <= pairedAttributes.Size() && retained; ++p) {
      KOVIVrqParm_var cell;
      const long cellRead = table->GetCell(r, pairedColumns[p], Into(cell));
      // An empty or unreadable cell accepts any value. For the values 100 and 50, a first row with
      // 100 and a blank and a second with 100 and 50 are both retained, and FilterPRMTable then
      // uses the first.
      if (FAILED(cellRead) || !cell || !cell->HasValue())
        continue;
      // The comparison is between texts, not numbers, so a cell showing 100 does not match a value
      // of 100.0. The first mismatch ends the loop over the pairs.
      retained = cell->Show() == values[pairedAttributes[p]];
    }
    if (retained)
      rows.Append(r);
  }
  return S_OK;
}
