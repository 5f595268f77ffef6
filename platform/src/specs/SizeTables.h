#pragma once
// The specification resources of the applications in the stand-in: the keys a resource
// answers, its switch, the attribute names an application lists under a key, and the size
// tables of its specifications. They live in the current world.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KOVBaseUnknown.h"

namespace KOVStandIn {

struct SizeTableData {
  std::string specification;
  std::string name;
  // Which column holds each attribute, in the table's order of columns.
  std::vector<std::pair<std::string, std::string>> columns;
  std::vector<std::vector<std::string>> rows;  // values in the order of the columns
};

// A spool rule table of a specification: its size, its line option and the end-style
// category of each port or route point named (by identity, not held), the others taking the
// default category.
struct SpoolRuleData {
  std::string specification;
  std::string name;
  int size = 1;
  unsigned char lineOption = 0;
  int defaultCategory = 1;
  std::vector<std::pair<KOVBaseUnknown*, int>> categories;
  std::map<std::string, int> technologies;  // category of a connection technology; else 1
};

struct AppResource {
  std::map<std::string, std::string> keys;  // "MainSpecification", "SizeTable", ...
  int switchValue = 1;
  std::map<std::string, std::vector<std::string>> attributeLists;  // by application key
  std::vector<SizeTableData> tables;
  std::vector<SpoolRuleData> spoolRules;
};

// Occurrences of the type answer KOVITevPhysical.
void BindPhysicalInterface(const std::string& type);
// The object's physical view gives the owner from now on, held unless the owner lies above the
// object in the product tree (which holds the object); false when the object answers no
// physical view of the stand-in.
bool SetPhysicalOwner(KOVBaseUnknown* object, KOVBaseUnknown* owner, bool held = true);
// The object's physical view gives the related object (not held) from now on.
bool SetPhysicalRelated(KOVBaseUnknown* object, KOVBaseUnknown* related);
// The specification the object's physical view gives within its application's main
// specification resource; false without a physical view of the stand-in.
bool SetPhysicalSpecification(KOVBaseUnknown* object, const std::string& specification);
// The resource of the application, made empty on first use; the application component then
// answers KOVITevSpecResource.
AppResource& ResourceOf(const std::string& application);
// The resource of the application when one was set up, else null.
const AppResource* ExistingResource(const std::string& application);

}  // namespace KOVStandIn
