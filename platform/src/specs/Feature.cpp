/*
 * Implements a tree of named features with typed attributes, links to other features and
 * extensions held by name. A father holds a reference on each child; links hold none, so each link
 * is also listed in its target's _incoming, and both sides must change together. Removing a child
 * from a long list leaves a null gap, counted by _left, while _places maps children to positions;
 * CloseUp squeezes the gaps out before the methods here walk the list. Detach and the destructor
 * cut the links first and then release the children.
 */
#include "specs/Feature.h"

#include <algorithm>
#include <string_view>

#include "KOVListValKOVBaseUnknown_var.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "om/ImplCast.h"

namespace KOVStandIn {
namespace {
// Every feature is a KOVBaseUnknown: that filter keeps them all.
bool OfType(Feature* feature, const char* type) {
  return !type || !*type || std::string_view(type) == "KOVBaseUnknown" || feature->HasType(type);
}
}  // namespace

// GetType reads the first type name, so the list must never be empty.
Feature::Feature(std::vector<std::string> types, const KOVUnicodeString& name)
    : _types(types.empty() ? std::vector<std::string>{"Feature"} : std::move(types)), _name(name) {}

// Links hold no reference, so without CutLinks the features pointing here would keep a pointer to
// freed memory.
Feature::~Feature() {
  // A father holds its children, so a feature that goes away has none left.
  CutLinks();
  ReleaseChildren();
}

Feature* Feature::FromInterface(KOVBaseUnknown* object) {
  return ImplCast<Feature>(object);
}

bool Feature::HasType(const std::string& type) const {
  return std::find(_types.begin(), _types.end(), type) != _types.end();
}

long Feature::SetName(const KOVUnicodeString& name) {
  _name = name;
  return S_OK;
}

int Feature::IsSubTypeOf(const KOVUnicodeString& type) {
  return HasType(type.ToUtf8()) ? 1 : 0;
}

// The caller gets a reference of its own and must release it; a feature without a father gives
// null.
KOVISpecObject* Feature::GetFather() {
  KOVStandIn::StandInCall standInCall("KOVISpecObject::GetFather");
  if (standInCall.Fails())
    return nullptr;
  if (!_father)
    return nullptr;
  _father->AddRef();
  return _father;
}

long Feature::GetPath(KOVPathElement*& path) {
  path = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIPathAccess::GetPath");
  if (standInCall.Fails())
    return E_FAIL;
  // The walk goes upward from this feature, handing over each father after its child.
  path = new KOVPathElement;
  for (Feature* up = this; up; up = up->_father)
    path->AddFatherElement(static_cast<KOVISpecObject*>(up));
  return standInCall.Done(S_OK, path);
}

// Only the root's container counts, so a subtree moved under another father changes container
// without any update of its features.
KOVBaseUnknown* Feature::Container() const {
  const Feature* root = this;
  while (root->_father)
    root = root->_father;
  return root->_container;
}

long Feature::GetFeatContainer(KOVBaseUnknown*& container) {
  KOVStandIn::StandInCall standInCall("KOVISpecObject::GetFeatContainer");
  if (standInCall.Fails())
    return E_FAIL;
  container = Container();
  if (!container)
    return E_FAIL;
  container->AddRef();
  return S_OK;
}

int Feature::HasAttribute(const char* name) {
  KOVStandIn::StandInCall standInCall("KOVISpecObject::HasAttribute");
  if (standInCall.Fails())
    return 0;
  return name && _attributes.count(name) ? 1 : 0;
}

namespace {
// The stored type must match exactly: an integer attribute read by GetDouble gives E_FAIL, with no
// conversion. On failure the caller's value is left alone.
template <class T, class Map>
long Read(const Map& attributes, const char* name, T& value) {
  if (!name)
    return E_INVALIDARG;
  auto it = attributes.find(name);
  if (it == attributes.end() || !std::holds_alternative<T>(it->second))
    return E_FAIL;
  value = std::get<T>(it->second);
  return S_OK;
}
}  // namespace

long Feature::GetString(const char* name, KOVUnicodeString& value) {
  return Read(_attributes, name, value);
}
long Feature::GetDouble(const char* name, double& value) {
  return Read(_attributes, name, value);
}
long Feature::GetInteger(const char* name, int& value) {
  return Read(_attributes, name, value);
}

long Feature::SetString(const char* name, const KOVUnicodeString& value) {
  if (!name)
    return E_INVALIDARG;
  // If the name held a link, this also takes it out of the target's _incoming; a plain assignment
  // would leave a stale entry there. The other setters remove first for the same reason.
  RemoveAttribute(name);
  _attributes[name] = value;
  return S_OK;
}

long Feature::SetDouble(const char* name, double value) {
  if (!name)
    return E_INVALIDARG;
  RemoveAttribute(name);
  _attributes[name] = value;
  return S_OK;
}

long Feature::SetInteger(const char* name, int value) {
  if (!name)
    return E_INVALIDARG;
  RemoveAttribute(name);
  _attributes[name] = value;
  return S_OK;
}

void Feature::SetUpToDate(int upToDate) {
  KOVStandIn::StandInCall standInCall("KOVISpecObject::SetUpToDate");
  if (standInCall.Fails())
    return;
  Record("KOVISpecObject::SetUpToDate", {_name.ToUtf8(), std::to_string(upToDate)});
}

Feature* Feature::Extension(const std::string& name) const {
  auto it = _extensions.find(name);
  return it == _extensions.end() ? nullptr : FromInterface(it->second);
}

// An extension is itself a Feature, of type "ApplExtension" and without a father. It therefore
// takes attributes like any other but does not appear among the children.
Feature* Feature::AddExtension(const std::string& name) {
  if (Feature* existing = Extension(name))
    return existing;
  auto* extension = new Feature({"ApplExtension"}, KOVUnicodeString(name));
  _extensions[name].Attach(extension);
  return extension;
}

// Null covers a missing attribute, one of another type and a link without a target; GetSpecObject
// tells the last case apart.
Feature* Feature::Link(const std::string& name) const {
  auto it = _attributes.find(name);
  if (it == _attributes.end() || !std::holds_alternative<LinkTo>(it->second))
    return nullptr;
  return std::get<LinkTo>(it->second).target;
}

// Moving the link "Support" from A to B takes this feature's entry out of A's _incoming and adds
// one at the end of B's. A null target keeps the attribute but is listed nowhere.
void Feature::SetLink(const std::string& name, Feature* target) {
  RemoveAttribute(name.c_str());
  _attributes[name] = LinkTo{target};
  if (target)
    target->_incoming.emplace_back(this, name);
}

// Matches source and name together, so another link from this feature to the same target under a
// different name stays.
void Feature::Unindex(Feature* target, const std::string& name) {
  auto& links = target->_incoming;
  links.erase(std::remove(links.begin(), links.end(), std::make_pair(this, name)), links.end());
}

long Feature::GetSpecObject(const char* name, KOVISpecObject*& target) {
  target = nullptr;
  if (!name)
    return E_INVALIDARG;
  auto it = _attributes.find(name);
  if (it == _attributes.end() || !std::holds_alternative<LinkTo>(it->second))
    return E_FAIL;
  Feature* linked = std::get<LinkTo>(it->second).target;
  // A link whose target went away keeps its attribute, and S_FALSE sets that case apart from a
  // name that is no link.
  if (!linked)
    return S_FALSE;
  linked->AddRef();
  target = linked;
  return S_OK;
}

long Feature::SetSpecObject(const char* name, KOVISpecObject* target) {
  if (!name)
    return E_INVALIDARG;
  Feature* feature = Feature::FromInterface(target);
  // A null target is accepted and stores an empty link. An object that is not a Feature is refused
  // before the old link is touched.
  if (target && !feature)
    return E_FAIL;
  SetLink(name, feature);
  return S_OK;
}

long Feature::RemoveAttribute(const char* name) {
  if (!name)
    return E_INVALIDARG;
  auto it = _attributes.find(name);
  if (it == _attributes.end())
    return S_FALSE;
  // The target has to be read and updated before the erase, which destroys the link that names it.
  if (std::holds_alternative<LinkTo>(it->second))
    if (Feature* target = std::get<LinkTo>(it->second).target)
      Unindex(target, name);
  _attributes.erase(it);
  return S_OK;
}

void Feature::AdoptChild(Feature* child) {
  // The new reference comes before the old father lets go, since that father may hold the last
  // one. Appending a child that is already here moves it to the end.
  child->AddRef();
  if (child->_father)
    child->_father->DropChild(child);
  child->_father = this;
  _children.push_back(child);
  // An empty map means no index has been built yet; once there is one, each new child must enter
  // it with its position, the size less one.
  if (!_places.empty())
    _places.emplace(child, _children.size() - 1);
}

namespace {
// A list this short is searched rather than indexed.
constexpr std::size_t kIndexedChildren = 16;
}  // namespace

// Short lists are erased from directly. In longer ones the child is found through _places and its
// slot set to null, which spares a search and a shift for each removal.
void Feature::DropChild(Feature* child) {
  if (_left == 0 && _children.size() < kIndexedChildren) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end())
      return;
    _children.erase(it);
    // The erase shifts later children down, so recorded positions would no longer hold.
    _places.clear();
  } else {
    if (_places.empty())
      for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i])
          _places.emplace(_children[i], i);
    auto place = _places.find(child);
    if (place == _places.end())
      return;
    // The null keeps every other position valid, and with it the rest of _places.
    _children[place->second] = nullptr;
    _places.erase(place);
    // The list is closed up once more than half of it is gaps: with 20 slots the tenth removal
    // gives 20, not above 20, and the eleventh gives 22 and closes it.
    if (2 * ++_left > _children.size())
      CloseUp();
  }
  // Release may destroy the child, so the father is cleared first and the child is not used
  // afterwards.
  child->_father = nullptr;
  child->Release();
}

// Keeps the order of the remaining children, which GetPosition reports. Positions change, so the
// index is dropped and built again when a long list next loses a child.
void Feature::CloseUp() const {
  if (_left == 0)
    return;
  _children.erase(std::remove(_children.begin(), _children.end(), nullptr), _children.end());
  _left = 0;
  _places.clear();
}

long Feature::GetDirectChildren(const char* type, KOVListValKOVBaseUnknown_var& children) {
  KOVStandIn::StandInCall standInCall("KOVIDescendants::GetDirectChildren");
  if (standInCall.Fails())
    return E_FAIL;
  // Gaps must go first, or null children would reach OfType. Matches are added to the caller's
  // list, which is not emptied here.
  CloseUp();
  for (Feature* child : _children)
    if (OfType(child, type))
      children.Append(static_cast<KOVISpecObject*>(child));
  return S_OK;
}

// Lists each child before its own descendants: with children A and B, where A holds C, the order
// is A, C, B. A child that fails the type filter is still searched below.
long Feature::GetAllChildren(const char* type, KOVListValKOVBaseUnknown_var& children) {
  KOVStandIn::StandInCall standInCall("KOVIDescendants::GetAllChildren");
  if (standInCall.Fails())
    return E_FAIL;
  CloseUp();
  for (Feature* child : _children) {
    if (OfType(child, type))
      children.Append(static_cast<KOVISpecObject*>(child));
    child->GetAllChildren(type, children);
  }
  return S_OK;
}

long Feature::Append(KOVISpecObject* child) {
  Feature* feature = FromInterface(child);
  if (!feature || feature == this)
    return E_INVALIDARG;
  // A cycle would make the upward walks of Container and GetPath endless.
  for (Feature* up = this; up; up = up->_father)
    if (up == feature)
      return E_INVALIDARG;  // a feature cannot aggregate its own father
  AdoptChild(feature);
  return S_OK;
}

long Feature::Remove(KOVISpecObject* child) {
  Feature* feature = FromInterface(child);
  if (!feature || feature->_father != this)
    return E_FAIL;
  DropChild(feature);
  return S_OK;
}

// Positions count from 1, and 0 means not a direct child. Without CloseUp, gaps would be counted
// and an object that is not a Feature could match one.
int Feature::GetPosition(KOVISpecObject* child) {
  Feature* feature = FromInterface(child);
  CloseUp();
  auto it = std::find(_children.begin(), _children.end(), feature);
  return it == _children.end() ? 0 : static_cast<int>(it - _children.begin()) + 1;
}

// Returns a copy, so a caller may change links while walking it.
std::vector<std::pair<Feature*, std::string>> Feature::PointingLinks() const {
  return _incoming;
}

std::vector<std::string> Feature::TextAttributeNames() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : _attributes)
    if (std::holds_alternative<KOVUnicodeString>(value))
      names.push_back(name);
  return names;
}

long Feature::GetPointingFeatures(KOVListValKOVBaseUnknown_var& features, const char* className) {
  KOVStandIn::StandInCall standInCall("KOVIStructureAnalyse::GetPointingFeatures");
  if (standInCall.Fails())
    return E_FAIL;
  std::vector<Feature*> seen;
  // A source is left out only when both containers are known and differ; if either is missing, the
  // link counts.
  KOVBaseUnknown* const container = Container();
  for (const auto& [source, name] : PointingLinks()) {
    if (std::find(seen.begin(), seen.end(), source) != seen.end())
      continue;
    // A link from another part is an external reference, which the part's structure does not
    // hold.
    if (container && source->Container() && source->Container() != container)
      continue;
    // Marked before the class filter, so a source with several links is judged once and listed at
    // most once.
    seen.push_back(source);
    // The name may be an implementation class or one of the feature's own type names.
    if (className && !source->IsAKindOf(className) && !source->HasType(className))
      continue;
    features.Append(static_cast<KOVISpecObject*>(source));
  }
  return S_OK;
}

void Feature::CutLinks() {
  for (auto& [name, value] : _attributes) {
    if (!std::holds_alternative<LinkTo>(value))
      continue;
    // Handles the outgoing half; a link from the feature to itself leaves _incoming here, before
    // that list is walked below.
    if (Feature* target = std::get<LinkTo>(value).target)
      Unindex(target, name);
    std::get<LinkTo>(value).target = nullptr;
  }
  const Incoming links = std::move(_incoming);
  _incoming.clear();
  for (const auto& [source, name] : links) {
    auto attribute = source->_attributes.find(name);
    // The source keeps its attribute with a null target, so its GetSpecObject gives S_FALSE
    // instead of a dangling pointer.
    if (attribute != source->_attributes.end() && std::holds_alternative<LinkTo>(attribute->second))
      std::get<LinkTo>(attribute->second).target = nullptr;
  }
}

void Feature::ReleaseChildren() {
  CloseUp();
  // The list is moved aside before any release, so code run by a child's destruction finds this
  // feature already without children.
  const std::vector<Feature*> children = std::move(_children);
  _children.clear();
  _places.clear();
  for (Feature* child : children) {
    // A child may live on through another reference, so it must not keep a pointer to this father.
    child->_father = nullptr;
    child->Release();
  }
}

// Other references can keep the feature alive afterwards, with its extensions and attributes but
// without father, children or link targets.
void Feature::Detach() {
  KOVISpecObject_var hold(static_cast<KOVISpecObject*>(this));  // the father may hold the last
  if (_father)
    _father->DropChild(this);
  CutLinks();
  ReleaseChildren();
}

}  // namespace KOVStandIn
