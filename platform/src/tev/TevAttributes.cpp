/*
 * Finds the feature that holds an object's attributes and answers several attribute interfaces as
 * views over it. An AttributeAccess or SupportAccess call resolves its object to the holder
 * through AttributeHolder, then reads or writes that feature directly or hands out an
 * AttributeParameter bound to it and one name. The views keep no values of their own, so a write
 * through one shows in the others. Methods that open a StandInCall ask Fails before touching the
 * holder, so a refused call changes no attribute. Makers are registered while the program loads;
 * the Bind functions then enter the extensions for further types.
 */
#include "tev/TevAttributes.h"

#include "KOVDictionary.h"
#include "KOVIL3dRoute.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevAttribute.h"
#include "KOVITevEquipment.h"
#include "KOVITevExtAttribute.h"
#include "KOVITevObject.h"
#include "KOVITevPLMAttrAccess.h"
#include "KOVITevPLMEntity.h"
#include "KOVITevPort.h"
#include "KOVIVrqInst.h"
#include "KOVIVrqObject.h"
#include "KOVTevExtServices.h"
#include "control/Faults.h"
#include "knowledge/Parameter.h"
#include "product/Port.h"
#include "product/Product.h"
#include "tev/TevObjects.h"

namespace KOVStandIn {

// Tries the object as a port, an occurrence, a product and a feature, and the first match decides.
// A product may have no part, so callers test the result even for a valid object. No reference is
// added here; whoever keeps the feature must take one, as AttributeParameter does.
Feature* AttributeHolder(KOVBaseUnknown* object) {
  if (!object)
    return nullptr;
  if (Port* port = Port::FromInterface(object))
    return port->Geometry();
  if (Occurrence* occurrence = Occurrence::FromInterface(object))
    return occurrence->Reference()->Part();
  if (Product* product = Product::FromInterface(object))
    return product->Part();
  return Feature::FromInterface(object);
}

namespace {

enum class Kind { None, Text, Real };

// Finds the kind by trial reads rather than by asking for a type. Text goes first, so a name that
// both reads accept counts as text.
Kind StoredKind(Feature* holder, const std::string& name) {
  KOVUnicodeString text;
  double real = 0.0;
  if (SUCCEEDED(holder->GetString(name.c_str(), text)))
    return Kind::Text;
  // Both reads failing gives None, which callers take as "not stored" and answer with an error or
  // a fallback.
  if (SUCCEEDED(holder->GetDouble(name.c_str(), real)))
    return Kind::Real;
  return Kind::None;
}

KOVUnicodeString ApplicationOf(KOVBaseUnknown* object) {
  KOVUnicodeString application;
  KOVITevObject_var tev(object);
  if (tev)
    tev->GetApplicationName(application);
  return application;
}

// What the object's application says of an attribute it does not hold yet.
Kind DeclaredKind(KOVBaseUnknown* object, const std::string& name) {
  // Types other than "STRING" count as real. An unlisted name gives None, and so does an object
  // without KOVITevObject when the empty application has no entries.
  for (const AppAttribute& attribute : ApplicationAttributes(ApplicationOf(object)))
    if (name == attribute.name)
      return std::string(attribute.type) == "STRING" ? Kind::Text : Kind::Real;
  return Kind::None;
}

// A live view of one attribute: reads and writes go to the holder.
class AttributeParameter : public KOVImplements<KOVIVrqParm, KOVIVrqInst> {
  KOV_DECLARE_CLASS(AttributeParameter, KOVBaseUnknown)

 public:
  AttributeParameter(Feature* holder, const std::string& name) : _holder(holder), _name(name) {
    // The view may outlive the caller's use of the object, so it keeps the holder alive itself;
    // the destructor releases this reference.
    static_cast<KOVISpecObject*>(_holder)->AddRef();
  }

  KOVUnicodeString GetName() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::GetName");
    if (standInCall.Fails())
      return KOVUnicodeString();
    // SetName changes just this label. Reads and writes keep using _name, so renaming a view does
    // not rename the attribute, and another view of it still shows the old name.
    return _shownName.IsNull() ? KOVUnicodeString(_name) : _shownName;
  }
  void SetName(const KOVUnicodeString& name) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::SetName");
    if (standInCall.Fails())
      return;
    _shownName = name;
  }
  KOVUnicodeString GetTypeName() override {
    // The kind is read afresh on each call. An attribute that has been removed since the view was
    // made also answers "STRING".
    return KOVUnicodeString(StoredKind(_holder, _name) == Kind::Real ? "LENGTH" : "STRING");
  }
  double Value() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Value");
    if (standInCall.Fails())
      return 0.0;
    double real = 0.0;
    _holder->GetDouble(_name.c_str(), real);
    return real;
  }
  KOVUnicodeString Show() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Show");
    if (standInCall.Fails())
      return KOVUnicodeString();
    KOVUnicodeString text;
    // Text is returned as stored and a real is formatted with "%g", which keeps six significant
    // digits: 0.0125 shows as "0.0125", but 1234567 as "1.23457e+06". A missing attribute shows as
    // an empty string.
    if (SUCCEEDED(_holder->GetString(_name.c_str(), text)))
      return text;
    double real = 0.0;
    if (SUCCEEDED(_holder->GetDouble(_name.c_str(), real)))
      return KOVUnicodeString::FromNum(real, "%g");
    return KOVUnicodeString();
  }
  // A text attribute holds a value once its text is not empty.
  int HasValue() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::HasValue");
    if (standInCall.Fails())
      return 0;
    const Kind kind = StoredKind(_holder, _name);
    return kind == Kind::Real || (kind == Kind::Text && !Show().IsNull()) ? 1 : 0;
  }
  long Valuate(double value) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
    if (standInCall.Fails())
      return E_FAIL;
    // A number written to a text attribute is stored as text, so the attribute keeps its kind:
    // Valuate(2.5) stores "2.5". In the other cases, including a name no longer stored, a real is
    // written.
    if (StoredKind(_holder, _name) == Kind::Text)
      return standInCall.Done(
          _holder->SetString(_name.c_str(), KOVUnicodeString::FromNum(value, "%g")));
    return standInCall.Done(_holder->SetDouble(_name.c_str(), value));
  }
  long Valuate(const KOVUnicodeString& value) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
    if (standInCall.Fails())
      return E_FAIL;
    // A real attribute accepts text only if it converts to a number. "12.5" is stored as 12.5,
    // while "abc" returns E_FAIL before SetDouble, leaving the old value in place.
    if (StoredKind(_holder, _name) == Kind::Real) {
      double real = 0.0;
      if (!value.ConvertToNum(&real, "%le"))
        return E_FAIL;
      return standInCall.Done(_holder->SetDouble(_name.c_str(), real));
    }
    return standInCall.Done(_holder->SetString(_name.c_str(), value));
  }
  long ValuateFrom(KOVIVrqParm* other) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::ValuateFrom");
    if (standInCall.Fails())
      return E_FAIL;
    // A source without a value is refused instead of clearing this attribute; Unset is the call
    // for that.
    if (!other || !other->HasValue())
      return E_FAIL;
    // The kind of this attribute, not that of the source, selects the Valuate overload, so copying
    // does not change how the attribute is stored.
    return standInCall.Done(StoredKind(_holder, _name) == Kind::Real ? Valuate(other->Value())
                                                                     : Valuate(other->Show()));
  }
  long Unset() override {
    // A real has no empty state, so unsetting one removes the attribute, while a text attribute is
    // kept with an empty string. HasValue answers 0 after either.
    if (StoredKind(_holder, _name) == Kind::Real)
      return _holder->RemoveAttribute(_name.c_str());
    return _holder->SetString(_name.c_str(), KOVUnicodeString());
  }
  int IsValuated() override { return HasValue(); }
  long GetType(KOVIType*& type) override {
    // The type follows GetTypeName, so it too is worked out from what the holder stores at the
    // time of the call.
    type = ParameterType::OfTypeName(GetTypeName());
    return type ? S_OK : E_FAIL;
  }

 protected:
  // Gives back the constructor's reference. Being protected, it keeps outside code from deleting a
  // view that others may still reference.
  ~AttributeParameter() override { static_cast<KOVISpecObject*>(_holder)->Release(); }

 private:
  Feature* _holder;  // one reference
  std::string _name;
  KOVUnicodeString _shownName;  // empty: the attribute's name
};

// Makes a view only for an attribute the holder already stores. A name that the application merely
// declares fails here and must first be written, for example through SetAttribute. Each call makes
// a new view, and its reference passes to the caller.
long ParameterOf(Feature* holder, const KOVUnicodeString& name, KOVIVrqParm*& parameter) {
  parameter = nullptr;
  const std::string key = name.ToUtf8();
  if (!holder || key.empty() || StoredKind(holder, key) == Kind::None)
    return E_FAIL;
  parameter = new AttributeParameter(holder, key);
  return S_OK;
}

// The attribute views of one object. As a sub-object it holds its object; as an extension it
// works on the object it extends.
class AttributeAccess : public KOVImplements<KOVITevAttribute, KOVITevExtAttribute, KOVIVrqObject> {
  KOV_DECLARE_CLASS(AttributeAccess, KOVBaseUnknown)

 public:
  explicit AttributeAccess(KOVBaseUnknown* target = nullptr) : _target(target) {}

  // KOVITevAttribute
  long GetAttribute(const KOVUnicodeString& name, KOVIVrqParm*& parameter) override {
    // Cleared ahead of the failure check, so that a refused call leaves null and not the caller's
    // old pointer.
    parameter = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevAttribute::GetAttribute");
    if (standInCall.Fails())
      return E_FAIL;
    return ParameterOf(Holder(), name, parameter);
  }
  long ListAttributes(KOVListValKOVUnicodeString& names) override {
    KOVStandIn::StandInCall standInCall("KOVITevAttribute::ListAttributes");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* holder = Holder();
    if (!holder)
      return E_FAIL;
    // Names are appended and the list is not cleared first, so a caller that reuses a list gets
    // the earlier names as well. Text names come before the real ones.
    for (const std::string& name : holder->TextAttributeNames())
      names.Append(KOVUnicodeString(name));
    // Real attributes are listed as the application knows them.
    for (const AppAttribute& attribute : ApplicationAttributes(ApplicationOf(Target())))
      if (StoredKind(holder, attribute.name) == Kind::Real)
        names.Append(KOVUnicodeString(attribute.name));
    return S_OK;
  }
  // Splits the names into those of the application and the object's additional text attributes.
  // With A and B declared and texts B and C stored, declared receives A, B and own receives C. A
  // stored real that is not declared appears in neither list.
  long ListAttributeNames(KOVListValKOVUnicodeString& declared,
                          KOVListValKOVUnicodeString& own) override {
    KOVStandIn::StandInCall standInCall("KOVITevAttribute::ListAttributeNames");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* holder = Holder();
    if (!holder)
      return E_FAIL;
    // Declared ones are listed whether the object holds them or not, so that two objects of
    // one application list the same names at the same positions.
    const std::vector<AppAttribute>& application = ApplicationAttributes(ApplicationOf(Target()));
    for (const AppAttribute& attribute : application)
      declared.Append(KOVUnicodeString(attribute.name));
    for (const std::string& name : holder->TextAttributeNames()) {
      bool isDeclared = false;
      for (const AppAttribute& attribute : application)
        isDeclared = isDeclared || name == attribute.name;
      if (!isDeclared)
        own.Append(KOVUnicodeString(name));
    }
    return S_OK;
  }
  long SetAttribute(const KOVUnicodeString& name, KOVIVrqParm* value) override {
    KOVStandIn::StandInCall standInCall("KOVITevAttribute::SetAttribute");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* holder = Holder();
    const std::string key = name.ToUtf8();
    if (!holder || key.empty() || !value)
      return E_INVALIDARG;
    // The kind is settled in order: what is stored, what the application declares, and last the
    // type of the value. An existing attribute therefore keeps its kind: a LENGTH of 2.5 set on a
    // stored text is written as "2.5".
    Kind kind = StoredKind(holder, key);
    if (kind == Kind::None)
      kind = DeclaredKind(Target(), key);
    if (kind == Kind::None)
      kind = value->GetTypeName() == KOVUnicodeString("STRING") ? Kind::Text : Kind::Real;
    // A value parameter that holds nothing empties the text attribute instead of failing.
    if (kind == Kind::Text)
      return standInCall.Done(
          holder->SetString(key.c_str(), value->HasValue() ? value->Show() : KOVUnicodeString()));
    // A real cannot be stored empty, so it is removed. The result of the removal is ignored, so
    // clearing an attribute that was not there also succeeds.
    if (!value->HasValue()) {
      holder->RemoveAttribute(key.c_str());
      return standInCall.Done(S_OK);
    }
    // Used as it stands for a numeric parameter. For a text parameter the conversion below
    // replaces it, and text that is no number fails before the holder is written.
    double real = value->Value();
    if (value->GetTypeName() == KOVUnicodeString("STRING") &&
        !value->Show().ConvertToNum(&real, "%le"))
      return E_FAIL;
    return standInCall.Done(holder->SetDouble(key.c_str(), real));
  }

  // KOVITevExtAttribute
  long GetAttributeType(const KOVUnicodeString& name, KOVUnicodeString& typeName) override {
    KOVStandIn::StandInCall standInCall("KOVITevExtAttribute::GetAttributeType");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* holder = Holder();
    const std::string key = name.ToUtf8();
    if (!holder || key.empty())
      return E_FAIL;
    // Unlike GetAttribute, this also answers for a name that is declared but not stored yet. On
    // failure typeName keeps what the caller had in it.
    Kind kind = StoredKind(holder, key);
    if (kind == Kind::None)
      kind = DeclaredKind(Target(), key);
    if (kind == Kind::None)
      return E_FAIL;
    // Text is spelled "String" here but "STRING" in AttributeParameter::GetTypeName, so a
    // comparison must use the spelling of the method it asked.
    typeName = KOVUnicodeString(kind == Kind::Text ? "String" : "LENGTH");
    return S_OK;
  }
  long GetRealValue(const KOVUnicodeString& name, double& value) override {
    KOVStandIn::StandInCall standInCall("KOVITevExtAttribute::GetRealValue");
    if (standInCall.Fails())
      return E_FAIL;
    // The typed getters skip StoredKind and pass on the holder's own result code, so the caller
    // learns of a missing attribute from the return value.
    Feature* holder = Holder();
    return holder ? holder->GetDouble(name.ToUtf8().c_str(), value) : E_FAIL;
  }
  long GetStringValue(const KOVUnicodeString& name, KOVUnicodeString& value) override {
    KOVStandIn::StandInCall standInCall("KOVITevExtAttribute::GetStringValue");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* holder = Holder();
    return holder ? holder->GetString(name.ToUtf8().c_str(), value) : E_FAIL;
  }
  long GetAttributeParm(const KOVUnicodeString& name, KOVIVrqParm*& parameter) override {
    parameter = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevExtAttribute::GetAttributeParm");
    if (standInCall.Fails())
      return E_FAIL;
    return ParameterOf(Holder(), name, parameter);
  }
  long SetRealValue(const KOVUnicodeString& name, double value) override {
    KOVStandIn::StandInCall standInCall("KOVITevExtAttribute::SetRealValue");
    if (standInCall.Fails())
      return E_FAIL;
    // The typed setters consult neither the stored nor the declared kind: the caller's choice of
    // method decides what is written. SetAttribute is the one that adapts the value to the
    // attribute.
    Feature* holder = Holder();
    return standInCall.Done(holder ? holder->SetDouble(name.ToUtf8().c_str(), value) : E_FAIL);
  }
  long SetStringValue(const KOVUnicodeString& name, const KOVUnicodeString& value) override {
    KOVStandIn::StandInCall standInCall("KOVITevExtAttribute::SetStringValue");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* holder = Holder();
    return standInCall.Done(holder ? holder->SetString(name.ToUtf8().c_str(), value) : E_FAIL);
  }

  // KOVIVrqObject
  long GetValue(const KOVUnicodeString& name, KOVIVrqParm*& parameter) override {
    parameter = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIVrqObject::GetValue");
    if (standInCall.Fails())
      return E_FAIL;
    return ParameterOf(Holder(), name, parameter);
  }

 private:
  // GetImpl is the extended object when no target was given. Both cases go through here, so
  // methods must use Target or Holder and not _target, which is null in an extension.
  KOVBaseUnknown* Target() { return _target ? _target.get() : GetImpl(); }
  // Looked up again for each call, so no holder pointer is kept between calls.
  Feature* Holder() { return AttributeHolder(Target()); }

  KOVBaseUnknown_var _target;
};

// Supports: their attributes through the PLM access, and their definition, the reference.
class SupportAccess : public KOVImplements<KOVITevPLMAttrAccess, KOVISptSupportDefinitionOcc> {
  KOV_DECLARE_CLASS(SupportAccess, KOVBaseUnknown)

 public:
  // This class has no target of its own and works solely as an extension, on the object GetImpl
  // returns.
  long GetParameter(const KOVUnicodeString& name, KOVIVrqParm*& parameter) override {
    parameter = nullptr;
    KOVStandIn::StandInCall standInCall("KOVITevPLMAttrAccess::GetParameter");
    if (standInCall.Fails())
      return E_FAIL;
    return ParameterOf(AttributeHolder(GetImpl()), name, parameter);
  }
  long GetDefinition(KOVBaseUnknown*& definition) override {
    KOVStandIn::StandInCall standInCall("KOVISptSupportDefinitionOcc::GetDefinition");
    if (standInCall.Fails())
      return E_FAIL;
    definition = nullptr;
    Occurrence* occurrence = Occurrence::FromInterface(GetImpl());
    if (!occurrence)
      return E_FAIL;
    definition = static_cast<KOVIPrdObject*>(occurrence->Reference());
    // The caller receives a reference of its own and has to release it.
    definition->AddRef();
    return S_OK;
  }
};

// Equipment are the occurrences of the "KOVEquipment" application; the sub type of one is its
// reference's type.
class Equipment : public KOVImplements<KOVITevEquipment> {
  KOV_DECLARE_CLASS(Equipment, KOVBaseUnknown)

 public:
  // The sub type is copied in when the sub-object is made, so answering needs no access to the
  // occurrence and holds no reference to it.
  explicit Equipment(const KOVUnicodeString& subType) : _subType(subType) {}
  long GetSubType(KOVUnicodeString& subType) override {
    KOVStandIn::StandInCall standInCall("KOVITevEquipment::GetSubType");
    if (standInCall.Fails())
      return E_FAIL;
    subType = _subType;
    return S_OK;
  }

 private:
  KOVUnicodeString _subType;
};

KOVBaseUnknown* MakeAttributeExtension() {
  // The class implements three interfaces; the cast names the one through which it is returned as
  // a KOVBaseUnknown.
  return static_cast<KOVITevAttribute*>(new AttributeAccess);
}
// Reads an integer flag from the object's holder. The return type leaves no room for an error
// code, so an object without a holder or without the attribute answers 0.
class EntityAccess : public KOVImplements<KOVITevPLMEntity> {
  KOV_DECLARE_CLASS(EntityAccess, KOVBaseUnknown)

 public:
  unsigned char IsFlaggedEntity() override {
    KOVStandIn::StandInCall standInCall("KOVITevPLMEntity::IsFlaggedEntity");
    standInCall.Fails();  // raises when armed to; the answer has no failure of its own
    Feature* holder = AttributeHolder(GetImpl());
    int flag = 0;
    // A nonzero value counts as set and is reduced to 1: a stored 2 answers 1.
    if (holder && SUCCEEDED(holder->GetInteger(kPLMEntityFlagAttribute, flag)))
      return flag ? 1 : 0;
    return 0;
  }
};

KOVBaseUnknown* MakeEntityExtension() {
  return static_cast<KOVITevPLMEntity*>(new EntityAccess);
}

KOVBaseUnknown* MakeSupportExtension() {
  return static_cast<KOVITevPLMAttrAccess*>(new SupportAccess);
}

KOVBaseUnknown* MakeAttributeSubObject(KOVBaseUnknown* object, const KOVUnicodeString&) {
  // Refusing here makes MakeTevSubObject answer E_NOINTERFACE, instead of giving a sub-object
  // whose calls would all lack a holder. The application argument is unused because
  // MakeTevSubObject has already turned away one that is not the object's own.
  if (!AttributeHolder(object))
    return nullptr;
  return static_cast<KOVITevAttribute*>(new AttributeAccess(object));
}

KOVBaseUnknown* MakeEquipmentSubObject(KOVBaseUnknown* object, const KOVUnicodeString&) {
  Occurrence* occurrence = Occurrence::FromInterface(object);
  // Static, so the string is built once, on the first call, and not for each object asked.
  static const KOVUnicodeString equipmentApplication("KOVEquipment");
  if (!occurrence)
    return nullptr;
  // Inside a stand-in call the name cannot be refused: it is compared where it is kept.
  if (InsideStandIn()) {
    if (occurrence->Application() != equipmentApplication)
      return nullptr;
  } else {
    KOVUnicodeString application;
    if (FAILED(occurrence->GetApplicationName(application)) || application != equipmentApplication)
      return nullptr;
  }
  return static_cast<KOVITevEquipment*>(new Equipment(KOVUnicodeString(occurrence->IsA())));
}

// A route occurrence of an application is its own route sub-object.
KOVBaseUnknown* MakeRouteSubObject(KOVBaseUnknown* object, const KOVUnicodeString&) {
  // QueryInterface adds the one reference a maker has to return. MakeTevSubObject queries the
  // result again and releases this one, which leaves the caller with a single reference to the
  // same occurrence.
  KOVIL3dRoute* route = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_KOVIL3dRoute, reinterpret_cast<void**>(&route))))
    return nullptr;
  return route;
}

// The initialiser runs as the program loads, and the constant exists only to trigger it. The maker
// table is a static inside a function, so it is built on first use even if its own file is
// initialised later.
[[maybe_unused]] const bool registered = [] {
  RegisterTevSubObject(IID_KOVITevAttribute, MakeAttributeSubObject);
  RegisterTevSubObject(IID_KOVITevExtAttribute, MakeAttributeSubObject);
  RegisterTevSubObject(IID_KOVITevEquipment, MakeEquipmentSubObject);
  RegisterTevSubObject(IID_KOVIL3dRoute, MakeRouteSubObject);
  // Ports get their attribute extension here, under a fixed type name; other types get theirs
  // through the Bind functions below.
  for (const KOVIID& iid : {IID_KOVITevAttribute, IID_KOVITevExtAttribute, IID_KOVIVrqObject})
    KOVFillDictionary("Port", iid, MakeAttributeExtension);
  return true;
}();

}  // namespace

void BindTevInterfaces(const char* type) {
  for (const KOVIID& iid : {IID_KOVITevAttribute, IID_KOVITevExtAttribute, IID_KOVIVrqObject})
    KOVFillDictionary(type, iid, MakeAttributeExtension);
}

// The extension is the same class that BindTevInterfaces uses, but only KOVIVrqObject is entered
// for the type.
void BindKnowledgeInterface(const char* type) {
  KOVFillDictionary(type, IID_KOVIVrqObject, MakeAttributeExtension);
}

// One extension class implements both interfaces, so the same maker is entered twice.
void BindSupportInterfaces(const char* type) {
  KOVFillDictionary(type, IID_KOVITevPLMAttrAccess, MakeSupportExtension);
  KOVFillDictionary(type, IID_KOVISptSupportDefinitionOcc, MakeSupportExtension);
}

void BindPLMEntityInterface(const char* type) {
  KOVFillDictionary(type, IID_KOVITevPLMEntity, MakeEntityExtension);
}

}  // namespace KOVStandIn

long KOVITevPort::IsAttachmentPort(int& yes) {
  // Set before any exit, so a failed call also leaves 0.
  yes = 0;
  KOVStandIn::StandInCall standInCall("KOVITevPort::IsAttachmentPort");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Port* port = KOVStandIn::Port::FromInterface(this);
  if (!port)
    return E_FAIL;
  int flag = 0;
  // A port without the attribute is an ordinary port: the call succeeds with 0. E_FAIL is kept for
  // a refused call or an object that is no port.
  if (SUCCEEDED(port->Geometry()->GetInteger(KOVStandIn::kAttachmentPortAttribute, flag)))
    yes = flag ? 1 : 0;
  return S_OK;
}

long KOVTevExtServices::GetStringAttributeFromElecEntity(KOVBaseUnknown* entity,
                                                         const KOVUnicodeString& name,
                                                         KOVUnicodeString& value) {
  KOVStandIn::StandInCall standInCall("KOVTevExtServices::GetStringAttributeFromElecEntity");
  if (standInCall.Fails())
    return E_FAIL;
  // Goes straight to the holder, so it serves ports, occurrences, products and features even where
  // no attribute interface is bound to their type.
  KOVStandIn::Feature* holder = KOVStandIn::AttributeHolder(entity);
  if (!holder || name.IsNull())
    return E_FAIL;
  return holder->GetString(name.ToUtf8().c_str(), value);
}
