#pragma once
// The stand-in's feature: a node of a part's feature tree with typed attributes and links.
// Fathers hold their children; links hold no reference, and each target keeps the links to it,
// so that the features pointing to one are found without a scan. A feature that goes away
// cuts the links from and to it.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "KOVIAlias.h"
#include "KOVIDescendants.h"
#include "KOVIPathAccess.h"
#include "KOVISpecObject.h"
#include "KOVIStructureAnalyse.h"
#include "control/Faults.h"
#include "geometry/ResultBody.h"
#include "vis/Graphic.h"

namespace KOVStandIn {

// Features also answer the graphic interfaces and give their result body.
class Feature
    : public WithResultBody<WithGraphics<KOVImplements<
          KOVISpecObject, KOVIDescendants, KOVIStructureAnalyse, KOVIAlias, KOVIPathAccess>>> {
  KOV_DECLARE_CLASS(Feature, KOVBaseUnknown)

 public:
  // The type names a feature type derives from, most derived first ({"PointCoord", "Point"}).
  Feature(std::vector<std::string> types, const KOVUnicodeString& name);

  // KOVISpecObject
  KOVUnicodeString GetName() override {
    KOVStandIn::StandInCall standInCall("KOVISpecObject::GetName");
    if (standInCall.Fails())
      return KOVUnicodeString();
    return _name;
  }
  long SetName(const KOVUnicodeString& name) override;
  KOVUnicodeString GetType() override { return KOVUnicodeString(_types.front()); }
  int IsSubTypeOf(const KOVUnicodeString& type) override;
  KOVISpecObject* GetFather() override;
  long GetFeatContainer(KOVBaseUnknown*& container) override;
  int HasAttribute(const char* name) override;
  long GetString(const char* name, KOVUnicodeString& value) override;
  long SetString(const char* name, const KOVUnicodeString& value) override;
  long GetDouble(const char* name, double& value) override;
  long SetDouble(const char* name, double value) override;
  long GetInteger(const char* name, int& value) override;
  long SetInteger(const char* name, int value) override;
  long GetSpecObject(const char* name, KOVISpecObject*& target) override;
  long SetSpecObject(const char* name, KOVISpecObject* target) override;
  long RemoveAttribute(const char* name) override;
  // Journaled; the stand-in rebuilds on every update anyway.
  void SetUpToDate(int upToDate) override;

  // KOVIDescendants
  long GetDirectChildren(const char* type, KOVListValKOVBaseUnknown_var& children) override;
  long GetAllChildren(const char* type, KOVListValKOVBaseUnknown_var& children) override;
  long Append(KOVISpecObject* child) override;
  long Remove(KOVISpecObject* child) override;
  int GetPosition(KOVISpecObject* child) override;

  // KOVIStructureAnalyse
  long GetPointingFeatures(KOVListValKOVBaseUnknown_var& features,
                           const char* className = nullptr) override;

  // KOVIPathAccess: the feature's fathers from the topmost one, then the feature.
  long GetPath(KOVPathElement*& path) override;

  // KOVIAlias
  KOVUnicodeString GetAlias() override {
    KOVStandIn::StandInCall standInCall("KOVIAlias::GetAlias");
    if (standInCall.Fails())
      return KOVUnicodeString();
    return _alias;
  }
  void SetAlias(const KOVUnicodeString& alias) override { _alias = alias; }

  // Model side.
  bool HasType(const std::string& type) const;
  Feature* Father() const { return _father; }
  const std::vector<Feature*>& Children() const { return _children; }
  // The root feature's container (set on a part feature by its container).
  void SetContainer(KOVBaseUnknown* container) { _container = container; }
  KOVBaseUnknown* Container() const;
  // The target of a link attribute, or null.
  Feature* Link(const std::string& name) const;
  void SetLink(const std::string& name, Feature* target);
  // Leaves the father, cuts every link from and to this feature, and releases the children.
  void Detach();
  // Features that link to this one, with the attribute names, in link order.
  std::vector<std::pair<Feature*, std::string>> PointingLinks() const;
  // Names of the text attributes, in name order.
  std::vector<std::string> TextAttributeNames() const;
  // 1 after a successful update, counted for tests.
  int UpdateCount() const { return _updates; }
  void CountUpdate() { ++_updates; }
  // Application extensions by name: the one there is, or null; AddExtension makes it when
  // there is none. The feature holds them.
  Feature* Extension(const std::string& name) const;
  Feature* AddExtension(const std::string& name);

  static Feature* FromInterface(KOVBaseUnknown* object);

 protected:
  ~Feature() override;

 private:
  struct LinkTo {
    Feature* target;
  };
  using Value = std::variant<KOVUnicodeString, double, int, LinkTo>;
  using Incoming = std::vector<std::pair<Feature*, std::string>>;

  void AdoptChild(Feature* child);
  void CutLinks();
  void ReleaseChildren();
  void DropChild(Feature* child);
  // Takes this feature's link of the name out of the target's incoming links.
  void Unindex(Feature* target, const std::string& name);

  std::vector<std::string> _types;
  KOVUnicodeString _name;
  KOVUnicodeString _alias;
  Feature* _father = nullptr;
  std::vector<Feature*> _children;  // one reference each
  KOVBaseUnknown* _container = nullptr;
  std::map<std::string, Value> _attributes;
  int _updates = 0;
  std::map<std::string, KOVISpecObject_var> _extensions;
  Incoming _incoming;  // the links to this feature, in the order they were made
};

}  // namespace KOVStandIn
