/*
 * Serves specification tables from data set up in the current world. ResourceOf fills an
 * application's resource; SpecResource finds it again by the class name of its implementation and
 * hands out copies as SizeTable or SpoolRuleTable objects. A RowFilter then narrows a SizeTable to
 * the rows that meet its criteria. Rule tables take another path: FindRuleTable looks them up,
 * with kRuleResources supplying specification types and column names. Physical is the view on
 * occurrences: the SetPhysical functions write its state, and they return false when the object
 * does not answer this view.
 */
#include "specs/SizeTables.h"

#include <cstring>
#include <map>
#include <string>

#include "KOVDictionary.h"
#include "KOVIFluPhysicalContext.h"
#include "KOVITevPhysical.h"
#include "KOVITevRowFilter.h"
#include "KOVITevSpecResource.h"
#include "KOVITevSpoolRuleTable.h"
#include "KOVIVrqParm.h"
#include "KOVTevPRMSpecification.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/World.h"
#include "product/Product.h"
#include "rules/RuleTables.h"

KOVTevPRMSpecification::KOVTevPRMSpecification(const KOVUnicodeString& name,
                                               const KOVUnicodeString& path, KOVBaseUnknown*)
    : _name(name), _path(path) {}

KOVTevPRMSpecification::~KOVTevPRMSpecification() = default;

// No named context is known to the stand-in.
long GetKOVITevContext(const KOVUnicodeString&, KOVBaseUnknown*& context) {
  // Cleared first, so a caller that ignores the result does not go on with an old pointer.
  context = nullptr;
  KOVStandIn::StandInCall standInCall("GetKOVITevContext");
  if (standInCall.Fails())
    return E_FAIL;
  return E_FAIL;
}

namespace KOVStandIn {
namespace {

// One resource per application name. A std::map leaves its elements in place on insertion, so a
// reference from ResourceOf stays good while other applications are added.
struct Resources {
  std::map<std::string, AppResource> byApplication;
};

// A table handed out by a resource: a copy of its rows, or the rows a filter kept.
class SizeTable : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(SizeTable, KOVBaseUnknown)

 public:
  explicit SizeTable(SizeTableData data) : _data(std::move(data)) {}
  const SizeTableData& Data() const { return _data; }

 private:
  SizeTableData _data;
};

class RowFilter : public KOVImplements<KOVITevRowFilter> {
  KOV_DECLARE_CLASS(RowFilter, KOVBaseUnknown)

 public:
  // Tests each row against the criteria joined by "and" and returns a new table of the rows that
  // pass; the source table is not changed. With no criteria every row passes. Row numbers are
  // appended to the caller's list, which is not cleared here.
  long Filter(const KOVRawCollint& kinds, const KOVListValKOVBaseUnknown_var& criteria,
              KOVBaseUnknown* table, KOVBaseUnknown*& result, KOVRawCollint& rows) override {
    result = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevRowFilter::Filter");
    if (standInCall.Fails())
      return E_FAIL;
    // Only a SizeTable can be filtered: a null table, a spool rule table or another object ends in
    // E_FAIL. Kinds and criteria are parallel lists, so their lengths must agree before they are
    // indexed together.
    auto* source = table ? dynamic_cast<SizeTable*>(table->GetImpl()) : nullptr;
    if (!source || kinds.Size() != criteria.Size())
      return E_FAIL;
    const SizeTableData& data = source->Data();
    // Copying first and then dropping the rows keeps the specification, name and columns, so the
    // result can be filtered again.
    SizeTableData kept = data;
    kept.rows.clear();
    for (std::size_t row = 0; row < data.rows.size(); ++row) {
      bool meets = true;
      for (int i = 1; i <= criteria.Size() && meets; ++i) {
        KOVIVrqParm_var parameter = criteria[i];
        if (kinds[i] != 1 || parameter == NULL_var)
          continue;  // only equality criteria are known
        // A criterion names the column, the second of each pair, and not the attribute. Values
        // compare as text, so "50" does not equal "50.0".
        const std::string column = parameter->GetName().ToUtf8();
        const std::string value = parameter->Show().ToUtf8();
        bool found = false;
        for (std::size_t c = 0; c < data.columns.size() && !found; ++c)
          if (data.columns[c].second == column) {
            found = true;
            // A row shorter than the column list has no value here and fails the criterion instead
            // of being read past its end.
            meets = c < data.rows[row].size() && data.rows[row][c] == value;
          }
        // A criterion on a column the table lacks rejects the row, so such a filter succeeds with
        // an empty table.
        meets = meets && found;
      }
      if (meets) {
        kept.rows.push_back(data.rows[row]);
        // Row numbers count from 1 in the source table. With rows "50", "80", "100" and the
        // criterion "80", index 1 passes, so 2 is appended and the result holds one row.
        rows.Append(static_cast<int>(row) + 1);
      }
    }
    result = new SizeTable(std::move(kept));
    return S_OK;
  }
};

// The rule resources of the disciplines: each keeps its tables of turns, branches, reducers
// and connection techniques in one specification type, and its insulation tables in the
// insulation specification.
struct RuleResources {
  // Compared in full with the class name of the implementation, so a class derived from the
  // application does not match.
  const char* application;
  const char* specificationType;
  bool insulation;
  std::map<std::string, std::string> columns;  // attribute -> column
};

// An example of the mapping: "V_Size" asked of KOVHVAC gives the column "EquivalentDiameter",
// while the same attribute asked of KOVPiping fails because its map has no such entry.
const RuleResources kRuleResources[] = {
    {"KOVPiping",
     "PipingSpecification",
     true,
     {{"V_NominalSize", "NominalSize"}, {"V_OutsideDiameter", "OutsideDiameter"}}},
    {"KOVHVAC",
     "HVACSpecification",
     true,
     {{"V_Size", "EquivalentDiameter"}, {"V_Height", "Height"}, {"V_Shape", "Shape"}}},
    {"KOVRaceway",
     "RacewaySpecification",
     true,
     {{"V_NominalSize", "NominalSize"}, {"V_RealisationType", "RealisationType"}}},
};

// GetSpecificationType answers these roles with the discipline's one specification type.
// "InsulationSpec" is handled apart and must not be added here, as it leads to another type.
const char* const kTableRoles[] = {"TurnRules", "BranchRules", "ReducerRules",
                                   "ConnectionTechnoTable"};

// A spool rule table, as its specification holds it when it is asked for.
class SpoolRuleTable : public KOVImplements<KOVITevSpoolRuleTable> {
  KOV_DECLARE_CLASS(SpoolRuleTable, KOVBaseUnknown)

 public:
  explicit SpoolRuleTable(SpoolRuleData data) : _data(std::move(data)) {}

  // Validity depends on the size alone: a size of 0 or less gives valid 0, still with S_OK, so the
  // caller must read both the result and the flag.
  long CheckTable(int& valid) override {
    valid = 0;
    KOVStandIn::StandInCall standInCall("KOVITevSpoolRuleTable::CheckTable");
    if (standInCall.Fails())
      return E_FAIL;
    valid = _data.size > 0 ? 1 : 0;
    return S_OK;
  }
  long GetEndStyleCategory(KOVBaseUnknown* port, int& category) override {
    category = 0;
    KOVStandIn::StandInCall standInCall("KOVITevSpoolRuleTable::GetEndStyleCategory");
    if (standInCall.Fails() || !port)
      return E_FAIL;
    category = CategoryOf(port);
    return S_OK;
  }
  // The route must be given but does not affect the answer: the category comes from the point
  // alone.
  long GetRouteEndStyleCategory(KOVITevRoute* route, KOVBaseUnknown* point,
                                int& category) override {
    category = 0;
    KOVStandIn::StandInCall standInCall("KOVITevSpoolRuleTable::GetRouteEndStyleCategory");
    if (standInCall.Fails() || !route || !point)
      return E_FAIL;
    category = CategoryOf(point);
    return S_OK;
  }
  // An unlisted technology is no error: it gets category 1 with S_OK. This fallback is fixed and
  // does not follow defaultCategory, which serves ports and points.
  long GetTechnologyCategory(const KOVUnicodeString& technology, int& category) override {
    category = 0;
    KOVStandIn::StandInCall standInCall("KOVITevSpoolRuleTable::GetTechnologyCategory");
    if (standInCall.Fails())
      return E_FAIL;
    auto it = _data.technologies.find(technology.ToUtf8());
    category = it == _data.technologies.end() ? 1 : it->second;
    return S_OK;
  }
  long GetSize(int& size) override {
    size = 0;
    KOVStandIn::StandInCall standInCall("KOVITevSpoolRuleTable::GetSize");
    if (standInCall.Fails())
      return E_FAIL;
    size = _data.size;
    return S_OK;
  }
  long GetLineOption(unsigned char& option) override {
    option = 0;
    KOVStandIn::StandInCall standInCall("KOVITevSpoolRuleTable::GetLineOption");
    if (standInCall.Fails())
      return E_FAIL;
    option = _data.lineOption;
    return S_OK;
  }

 private:
  // Compares implementation pointers, so the same object is found through whichever interface the
  // caller passes. The categories must therefore be listed by implementation pointer too. The
  // first match wins, and an object not listed takes the default. The object must not be null; the
  // callers check that.
  int CategoryOf(KOVBaseUnknown* object) const {
    KOVBaseUnknown* identity = object->GetImpl();
    for (const auto& [named, category] : _data.categories)
      if (named == identity)
        return category;
    return _data.defaultCategory;
  }

  SpoolRuleData _data;
};

// The resource view of an application component.
class SpecResource : public KOVImplements<KOVITevSpecResource> {
  KOV_DECLARE_CLASS(SpecResource, KOVBaseUnknown)

 public:
  // Leaves type untouched on failure. It needs only an entry in kRuleResources, not a resource set
  // up in the world.
  long GetSpecificationType(const KOVUnicodeString& role, KOVUnicodeString& type) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetSpecificationType");
    if (standInCall.Fails())
      return E_FAIL;
    const RuleResources* resources = RulesOf();
    if (!resources)
      return E_FAIL;
    const std::string name = role.ToUtf8();
    if (name == "InsulationSpec") {
      if (!resources->insulation)
        return E_FAIL;
      type = KOVUnicodeString("InsulationSpecification");
      return S_OK;
    }
    for (const char* tableRole : kTableRoles)
      if (name == tableRole) {
        type = KOVUnicodeString(resources->specificationType);
        return S_OK;
      }
    return E_FAIL;
  }
  long GetRuleTable(const KOVUnicodeString& type, const KOVUnicodeString& specification,
                    const KOVUnicodeString& role, KOVITevPRMTable*& table) override {
    table = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetRuleTable");
    if (standInCall.Fails())
      return E_FAIL;
    const RuleResources* resources = RulesOf();
    if (!resources)
      return E_FAIL;
    // The four parts form the key: application, specification type, specification name and role.
    // All must agree with the way the table was stored.
    table = FindRuleTable(
        {resources->application, type.ToUtf8(), specification.ToUtf8(), role.ToUtf8()});
    return table ? S_OK : E_FAIL;
  }
  // An unknown attribute is a failure here, unlike in GetColumnName, which reports S_OK with an
  // empty column.
  long GetColumnOfAttribute(const KOVUnicodeString& attribute, KOVUnicodeString& column) override {
    column = KOVUnicodeString();
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetColumnOfAttribute");
    if (standInCall.Fails())
      return E_FAIL;
    const RuleResources* resources = RulesOf();
    if (!resources)
      return E_FAIL;
    auto found = resources->columns.find(attribute.ToUtf8());
    if (found == resources->columns.end())
      return E_FAIL;
    column = KOVUnicodeString(found->second);
    return S_OK;
  }

  // Fails both when the application has no resource and when the key is missing; value then keeps
  // what the caller had in it.
  long GetKeyValue(const KOVUnicodeString& key, KOVUnicodeString& value) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetKeyValue");
    if (standInCall.Fails())
      return E_FAIL;
    const AppResource* resource = ExistingResource(GetImpl()->IsA());
    if (!resource)
      return E_FAIL;
    auto it = resource->keys.find(key.ToUtf8());
    if (it == resource->keys.end())
      return E_FAIL;
    value = KOVUnicodeString(it->second);
    return S_OK;
  }
  // Without a resource the switch reads 0, and the call still succeeds. A resource that was set up
  // starts at 1, so merely calling ResourceOf for an application changes this answer from 0 to 1.
  long GetSwitch(int& value) override {
    value = 0;
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetSwitch");
    if (standInCall.Fails())
      return E_FAIL;
    const AppResource* resource = ExistingResource(GetImpl()->IsA());
    value = resource ? resource->switchValue : 0;
    return S_OK;
  }
  // Looks for a size table first and then for a spool rule table, so a size table hides a spool
  // rule table with the same specification and name. The result is a copy: later changes to the
  // resource do not reach a table already handed out.
  long GetTable(KOVTevPRMSpecification* specification, const KOVUnicodeString& table, int,
                KOVBaseUnknown*& result) override {
    result = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetTable");
    if (standInCall.Fails())
      return E_FAIL;
    if (const SizeTableData* data = Find(specification, table)) {
      result = new SizeTable(*data);
      return S_OK;
    }
    if (const SpoolRuleData* rules = FindSpoolRules(specification, table)) {
      result = static_cast<KOVITevSpoolRuleTable*>(new SpoolRuleTable(*rules));
      return S_OK;
    }
    return E_FAIL;
  }
  long GetColumnName(const KOVUnicodeString& table, const KOVUnicodeString& attribute,
                     KOVUnicodeString& column) override {
    column = KOVUnicodeString();
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetColumnName");
    if (standInCall.Fails())
      return E_FAIL;
    const AppResource* resource = ExistingResource(GetImpl()->IsA());
    if (!resource)
      return E_FAIL;
    // Tables are matched by name only, across specifications. When the first table of that name
    // lacks the attribute, the search goes on to the next one. With no match the column stays
    // empty and the call still returns S_OK.
    for (const SizeTableData& data : resource->tables)
      if (data.name == table.ToUtf8())
        for (const auto& [name, held] : data.columns)
          if (name == attribute.ToUtf8()) {
            column = KOVUnicodeString(held);
            return S_OK;
          }
    return S_OK;
  }
  long GetRowFilter(KOVITevRowFilter*& filter) override {
    filter = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::GetRowFilter");
    if (standInCall.Fails())
      return E_FAIL;
    filter = new RowFilter;
    return standInCall.Done(S_OK, filter);
  }

  // A table of the searched type is held as a rule table whose role is that type, in the
  // specification of its name.
  long FindTable(const KOVTevApplicativeOperationContext& context,
                 const KOVListOfKOVTevPRMSpecification& specifications,
                 const KOVListOfKOVTevPRMSpecification& additional,
                 const KOVListOfKOVTevPRMSpecification& others, KOVITevPRMTable*& table,
                 int) override {
    table = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevSpecResource::FindTable");
    if (standInCall.Fails())
      return E_FAIL;
    const std::string type = context.GetSearchedType().ToUtf8();
    // The lists are searched in the order given, and the test on table ends the search in all of
    // them at the first hit. If the second entry of specifications has the table, additional and
    // others are not consulted.
    for (const KOVListOfKOVTevPRMSpecification* list : {&specifications, &additional, &others})
      for (int i = 1; i <= list->Size() && !table; ++i)
        table = FindRuleTable({GetImpl()->IsA(), type, (*list)[i]->GetName().ToUtf8(), type});
    return standInCall.Done(table ? S_OK : E_FAIL, table);
  }

 private:
  // Null for an application without an entry in kRuleResources. Such an application may still have
  // keys and size tables through ResourceOf, but its rule queries fail.
  const RuleResources* RulesOf() {
    const char* application = GetImpl()->IsA();
    for (const RuleResources& resources : kRuleResources)
      if (std::strcmp(resources.application, application) == 0)
        return &resources;
    return nullptr;
  }
  // The pointer leads into the world's resource and adding tables can move it, so GetTable copies
  // the data at once. Find works the same way for size tables.
  const SpoolRuleData* FindSpoolRules(KOVTevPRMSpecification* specification,
                                      const KOVUnicodeString& table) {
    const AppResource* resource = ExistingResource(GetImpl()->IsA());
    if (!resource || !specification)
      return nullptr;
    for (const SpoolRuleData& data : resource->spoolRules)
      if (data.specification == specification->GetName().ToUtf8() && data.name == table.ToUtf8())
        return &data;
    return nullptr;
  }
  const SizeTableData* Find(KOVTevPRMSpecification* specification, const KOVUnicodeString& table) {
    const AppResource* resource = ExistingResource(GetImpl()->IsA());
    if (!resource || !specification)
      return nullptr;
    for (const SizeTableData& data : resource->tables)
      if (data.specification == specification->GetName().ToUtf8() && data.name == table.ToUtf8())
        return &data;
    return nullptr;
  }
};

// The physical view of a route: the specifications of its application that have tables.
class Physical : public KOVImplements<KOVITevPhysical> {
  KOV_DECLARE_CLASS(Physical, KOVBaseUnknown)

 public:
  // Goes from the occurrence to its application, then to that application's resource. A name borne
  // by a size table gives a specification of that name; spool rule tables are not looked at.
  // Failing that, the name of the main resource gives the specification set on this object.
  long GetSpecification(const KOVUnicodeString& name,
                        KOVTevPRMSpecification*& specification) override {
    specification = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPhysical::GetSpecification");
    if (standInCall.Fails())
      return E_FAIL;
    Occurrence* occurrence = Occurrence::FromInterface(GetImpl());
    KOVUnicodeString application;
    if (!occurrence || FAILED(occurrence->GetApplicationName(application)))
      return E_FAIL;
    const AppResource* resource = ExistingResource(application.ToUtf8());
    if (!resource)
      return E_FAIL;
    for (const SizeTableData& data : resource->tables)
      if (data.specification == name.ToUtf8()) {
        specification = new KOVTevPRMSpecification(name, KOVUnicodeString(), nullptr);
        return S_OK;
      }
    // Within the main specification resource, the object follows the specification it was
    // given.
    auto main = resource->keys.find("MainSpecification");
    // With "MainSpecification" set to "Main" and "S1" set on the object, asking for "Main" gives a
    // specification named "S1". If a size table belongs to "Main", the loop above has already
    // returned "Main" itself.
    if (_hasSpecification && main != resource->keys.end() && main->second == name.ToUtf8()) {
      specification =
          new KOVTevPRMSpecification(KOVUnicodeString(_specification), KOVUnicodeString(), nullptr);
      return S_OK;
    }
    return E_FAIL;
  }

  // An object without an owner gives S_OK and null, so success does not mean that there is an
  // owner.
  long GetOwner(KOVBaseUnknown*& owner, KOVBaseUnknown*) override {
    owner = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPhysical::GetOwner");
    if (standInCall.Fails())
      return E_FAIL;
    if (_owner != NULL_var) {
      owner = _owner.get();
      // The caller gets a reference of its own, apart from the one the view keeps.
      owner->AddRef();
    }
    return S_OK;
  }

  // As with the owner, S_OK with null means that no related object was set. The caller receives
  // its own reference although the view holds none.
  long GetRelatedObject(KOVBaseUnknown*& related) override {
    related = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPhysical::GetRelatedObject");
    if (standInCall.Fails())
      return E_FAIL;
    if (_related) {
      related = _related;
      related->AddRef();
    }
    return S_OK;
  }

  // The application keeps nothing the stand-in would clear; the call is recorded.
  long PrepareForDelete() override {
    KOVStandIn::StandInCall standInCall("KOVITevPhysical::PrepareForDelete");
    if (standInCall.Fails())
      return E_FAIL;
    // Recorded after the failure check, so a call made to fail leaves no entry here.
    KOVStandIn::Record("KOVITevPhysical::PrepareForDelete");
    return S_OK;
  }

  KOVBaseUnknown_var _owner;
  KOVBaseUnknown* _related = nullptr;  // not held: a model object that outlives the walk
  // Tells a specification that was never set from one set to an empty name.
  bool _hasSpecification = false;
  std::string _specification;
};

KOVBaseUnknown* MakePhysicalView() {
  return static_cast<KOVITevPhysical*>(new Physical);
}

KOVBaseUnknown* MakeSpecResource() {
  return static_cast<KOVITevSpecResource*>(new SpecResource);
}

// Runs while the program loads, so the applications in kRuleResources answer KOVITevSpecResource
// before ResourceOf is called. Only the side effect matters; the constant itself is not read.
[[maybe_unused]] const bool registered = [] {
  for (const RuleResources& resources : kRuleResources)
    KOVFillDictionary(resources.application, IID_KOVITevSpecResource, MakeSpecResource);
  return true;
}();

}  // namespace

// Each call fills the dictionary again, which also lets applications outside kRuleResources answer
// the interface.
AppResource& ResourceOf(const std::string& application) {
  AppResource& resource = CurrentWorld().Get<Resources>().byApplication[application];
  KOVFillDictionary(application.c_str(), IID_KOVITevSpecResource, MakeSpecResource);
  return resource;
}

// Uses Existing and find, so a query does not create a resource. That matters because GetSwitch
// answers differently once one exists.
const AppResource* ExistingResource(const std::string& application) {
  const Resources* resources = CurrentWorld().Existing<Resources>();
  if (!resources)
    return nullptr;
  auto it = resources->byApplication.find(application);
  return it == resources->byApplication.end() ? nullptr : &it->second;
}

void BindPhysicalInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevPhysical, MakePhysicalView);
}

// The setting is stored in the view object, not in the world, so it counts only as long as the
// object keeps answering with that same view.
bool SetPhysicalSpecification(KOVBaseUnknown* object, const std::string& specification) {
  KOVITevPhysical_var physical(object);
  // The cast turns away a physical view implemented by another class, whose state cannot be set
  // here.
  auto* model = physical ? dynamic_cast<Physical*>(physical.get()) : nullptr;
  if (!model)
    return false;
  model->_hasSpecification = true;
  model->_specification = specification;
  return true;
}

bool SetPhysicalRelated(KOVBaseUnknown* object, KOVBaseUnknown* related) {
  KOVITevPhysical_var physical(object);
  auto* model = physical ? dynamic_cast<Physical*>(physical.get()) : nullptr;
  if (!model)
    return false;
  // Stores the implementation pointer without a reference; null removes the relation.
  model->_related = related ? related->GetImpl() : nullptr;
  return true;
}

bool SetPhysicalOwner(KOVBaseUnknown* object, KOVBaseUnknown* owner) {
  KOVITevPhysical_var physical(object);
  auto* model = physical ? dynamic_cast<Physical*>(physical.get()) : nullptr;
  if (!model)
    return false;
  model->_owner = owner;
  return true;
}

}  // namespace KOVStandIn
