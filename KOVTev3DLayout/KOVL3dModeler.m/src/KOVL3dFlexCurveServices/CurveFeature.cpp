// The flexible-curve feature: its making, its build parameters and build status, and the
// legacy data that curves of the earlier generation keep on the curve and on its product.
#include <array>

#include "KOVEngSpecServices.h"
#include "KOVIAlgorithmConfiguration.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFProceduralView.h"
#include "KOVIRPFSpline.h"
#include "KOVISpecAttrAccess.h"
#include "KOVITevAttribute.h"
#include "KOVITevObject.h"
#include "KOVIVrqParm.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dIdioms.h"
#include "KOVMfAlgoConfigServices.h"
#include "KOVOsmSUHandler.h"
#include "KOVTevProdServices.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

constexpr const char* kBuildAlgorithm = "GdxCrvBuildAlgorithm";
constexpr const char* kBuildMethod = "GdxCrvBuildMethod";
constexpr const char* kMinBendRadius = "GdxCrvMinBendRadius";
constexpr const char* kFlexIndex = "GdxCrvFlexIndex";
constexpr const char* kAccuracy = "GdxCrvAccuracy";

// Legacy data of a curve that says nothing of its own.
constexpr int kDefaultAccuracy = 3;
constexpr int kDefaultFlexIndex = 3;
constexpr double kDefaultTemperature = 273.0;
constexpr double kDefaultPressure = 0.0;

// The curve's attribute access and the key of the name, held; key null when the curve has no
// such attribute.
struct Keyed {
  // Kept together because a key is used only through the access that gave it.
  KOVISpecAttrAccess_var access;
  KOVBaseUnknown_var key;
};

// A null key covers both an object without attribute access and a missing attribute. A key that is
// not null implies an access that is not null, which is why callers may test the key alone and
// then use the access. Adopt takes over the key returned by GetAttrKey, so it needs no release by
// hand.
Keyed KeyOf(const KOVISpecObject_var& curve, const char* name) {
  Keyed keyed;
  keyed.access = Query<KOVISpecAttrAccess>(curve);
  if (keyed.access != NULL_var)
    keyed.key = Adopt(keyed.access->GetAttrKey(name));
  return keyed;
}

// The knowledge parameter of the curve's attribute, held; null when the curve has none.
KOVIVrqParm_var ParameterOf(const KOVISpecObject_var& curve, const char* name) {
  KOVIVrqParm_var parameter;
  const Keyed keyed = KeyOf(curve, name);
  if (keyed.key != NULL_var)
    keyed.access->GetParameter(keyed.key, Into(parameter));
  return parameter;
}

// The attribute view of the product that owns the curve's representation; null when none.
KOVITevAttribute_var ProductAttributesOf(const KOVISpecObject_var& curve) {
  // Two steps lead to the product: from the geometry to its representation reference, then from
  // that to the product reference. A step that yields nothing leaves the next variable null, and
  // the codes need no test of their own.
  KOVBaseUnknown_var representation, product;
  KOVTevProdServices::GetRepRefByGeometry(curve, Into(representation));
  if (representation != NULL_var)
    KOVTevProdServices::GetRefPrdByRepRef(representation, Into(product));
  KOVITevObject_var object = product;
  return KOVL3d::SubObject<KOVITevAttribute>(object, KOVUnicodeString());
}

// The product attribute's parameter, held; null when the product has no such attribute.
KOVIVrqParm_var AttributeOf(KOVITevAttribute* attributes, const char* name) {
  KOVIVrqParm_var parameter;
  if (attributes)
    attributes->GetAttribute(KOVUnicodeString(name), Into(parameter));
  return parameter;
}

// The flexibility index a material name stands for: 1 to 6, 0 for any other material.
int FlexIndexOfMaterial(const KOVUnicodeString& material) {
  // The position in the array is the meaning: "HQ_FLEX_Index4" is found at i = 3 and gives 4.
  // Reordering the names would change the indices returned.
  static const std::array<const char*, 6> kMaterials = {"HQ_FLEX_Index1", "HQ_FLEX_Index2",
                                                        "HQ_FLEX_Index3", "HQ_FLEX_Index4",
                                                        "HQ_FLEX_Index5", "HQ_FLEX_Index6"};
  for (std::size_t i = 0; i < kMaterials.size(); ++i)
    if (KOVL3d::Identical(material, kMaterials[i]))
      return static_cast<int>(i) + 1;
  return 0;
}

// The common part of the three GetFlexCurveAttr overloads, which differ only in the typed getter
// they pass as read. The value is left alone unless that getter is reached.
template <class Value, class Read>
long ReadAttribute(const KOVISpecObject_var& curve, const KOVUnicodeString& name, Value& value,
                   Read read) {
  if (curve == NULL_var || name.IsNull())
    return E_INVALIDARG;
  const Keyed keyed = KeyOf(curve, name.ToUtf8().c_str());
  if (keyed.access == NULL_var)
    return E_FAIL;
  // An attribute that exists but fails the value test is refused like a missing one, so a caller
  // can keep its own default in both cases.
  if (keyed.key == NULL_var || !keyed.access->TestAttributeValue(keyed.key))
    return E_FAIL;
  return read(keyed.access.get(), keyed.key.get(), value);
}

}  // namespace

// Instantiates the feature in the part's container, sets its configuration and build algorithm,
// then inserts it in the procedural view. The code returned is that of the last step: if the
// insertion fails, its failure is returned and the curve is handed out all the same.
long KOVL3dFlexCurveServices::CreateFlexCurve(KOVIPrtPart* part, KOVISpecObject*& curve) {
  if (!part)
    return E_INVALIDARG;
  curve = nullptr;
  KOVISpecObject_var partFeature = Query<KOVISpecObject>(part);
  KOVBaseUnknown_var container;
  if (partFeature != NULL_var)
    partFeature->GetFeatContainer(Into(container));
  if (container == NULL_var)
    return E_FAIL;
  KOVOsmSUHandler handler(KOVUnicodeString("KOVGdxFlexCurve"), KOVUnicodeString(),
                          KOVUnicodeString("KOVVemlornModeler.feat"));
  KOVBaseUnknown_var made;
  long rc = handler.Instanciate(Into(made), container, KOVUnicodeString());
  KOVISpecObject_var created;
  // Query writes its own code to rc, so an object made without the wanted interface is reported
  // with the reason for that.
  if (made != NULL_var)
    created = Query<KOVISpecObject>(made, &rc);
  // With nothing usable made, a success code in rc must not reach the caller, so E_FAIL takes its
  // place.
  if (created == NULL_var)
    return FAILED(rc) ? rc : E_FAIL;
  if (KOVIAlgorithmConfiguration_var configuration = created)
    configuration->SetCurrentConfiguration();
  // The starting value 1 is also what GetFlexibleAlgoBuild answers when the attribute cannot be
  // read.
  if (const Keyed keyed = KeyOf(created, kBuildAlgorithm); keyed.key != NULL_var)
    keyed.access->SetIntegerValue(keyed.key, 1);
  // A feature that lacks either interface is not inserted, and rc keeps the success code of the
  // creation.
  if (KOVIRPFSpline_var spline = created)
    if (KOVIRPFProceduralView_var view = created)
      rc = view->InsertInProceduralView(nullptr, 1, nullptr);
  // Handed out once the steps that may raise are over: a raised error leaves the caller
  // nothing to release.
  KOVL3d::HandOut(created, curve);
  return rc;
}

long KOVL3dFlexCurveServices::SetFlexCurve(const KOVISpecObject_var& geometricRoute,
                                           const KOVISpecObject_var& curve) {
  if (geometricRoute == NULL_var || curve == NULL_var)
    return E_INVALIDARG;
  KOVIL3gGeomRoute_var route = geometricRoute;
  if (route == NULL_var)
    return E_FAIL;
  return route->SetFlexibleCurve(curve);
}

long KOVL3dFlexCurveServices::GetFlexCurveAttr(const KOVISpecObject_var& curve,
                                               const KOVUnicodeString& name, int& value) {
  return ReadAttribute(curve, name, value,
                       [](KOVISpecAttrAccess* access, KOVBaseUnknown* key, int& out) {
                         return access->GetIntegerValue(key, out);
                       });
}

long KOVL3dFlexCurveServices::GetFlexCurveAttr(const KOVISpecObject_var& curve,
                                               const KOVUnicodeString& name, double& value) {
  return ReadAttribute(curve, name, value,
                       [](KOVISpecAttrAccess* access, KOVBaseUnknown* key, double& out) {
                         return access->GetRealValue(key, out);
                       });
}

long KOVL3dFlexCurveServices::GetFlexCurveAttr(const KOVISpecObject_var& curve,
                                               const KOVUnicodeString& name,
                                               KOVUnicodeString& value) {
  return ReadAttribute(curve, name, value,
                       [](KOVISpecAttrAccess* access, KOVBaseUnknown* key, KOVUnicodeString& out) {
                         return access->GetStringValue(key, out);
                       });
}

// Writes only to an attribute the curve already has; a missing one is E_FAIL.
// SetFlexCrvAccuracyAttr is the method that adds the attribute first.
long KOVL3dFlexCurveServices::SetFlexCurveAttr(const KOVISpecObject_var& curve,
                                               const KOVUnicodeString& name, int value) {
  if (curve == NULL_var || name.IsNull())
    return E_INVALIDARG;
  const Keyed keyed = KeyOf(curve, name.ToUtf8().c_str());
  if (keyed.key == NULL_var)
    return E_FAIL;
  return keyed.access->SetIntegerValue(keyed.key, value);
}

// Has no way to report a failure: a null curve, a missing attribute and an unset one all read as
// algorithm 1.
int KOVL3dFlexCurveServices::GetFlexibleAlgoBuild(const KOVISpecObject_var& curve) {
  int algorithm = 1;
  // The literal 1 is returned on failure rather than the variable, which the getter may have
  // touched before failing.
  if (curve == NULL_var ||
      FAILED(GetFlexCurveAttr(curve, KOVUnicodeString(kBuildAlgorithm), algorithm)))
    return 1;
  return algorithm;
}

long KOVL3dFlexCurveServices::SetFlexibleAlgoBuild(const KOVISpecObject_var& curve,
                                                   const int& algorithm) {
  if (curve == NULL_var)
    return E_INVALIDARG;
  // Only 1 and 2 are ever stored: 2 stays 2, while 0, 3 or a negative number becomes 1.
  return SetFlexCurveAttr(curve, KOVUnicodeString(kBuildAlgorithm), algorithm == 2 ? 2 : 1);
}

long KOVL3dFlexCurveServices::GetFlexAlgoBuildErrorStatus(const KOVISpecObject_var& curve,
                                                          unsigned char& built,
                                                          GdxFlexCurveAlgoError& error) {
  // Set before the checks, so a failing return also carries "built, no error". The return code has
  // to be read before these two outputs.
  built = 1;
  error = GdxFlexCurveNoError;
  if (curve == NULL_var)
    return E_INVALIDARG;
  KOVIFlexCurveParameter_var parameters = curve;
  if (parameters == NULL_var)
    return E_FAIL;
  int status = 0, detail = 0;
  if (FAILED(parameters->GetBuildStatus(status, detail)))
    return E_FAIL;
  // Both numbers must be non-zero to count as a problem; a status with detail 0 reads as built
  // without error. With a detail set, a status other than the two named below gives built = 0
  // while error stays GdxFlexCurveNoError.
  if (status != 0 && detail != 0) {
    built = 0;
    if (status == GdxFlexCurveBuildError) {
      error = GdxFlexCurveBuildError;
    } else if (status == GdxFlexCurveBuiltWithWarning) {
      // Built all the same: the curve is there, with the warning.
      built = 1;
      error = GdxFlexCurveBuiltWithWarning;
    }
  }
  return S_OK;
}

long KOVL3dFlexCurveServices::GetVersionOfFlexCurve(const KOVISpecObject_var& curve,
                                                    short& version) {
  if (curve == NULL_var)
    return E_INVALIDARG;
  KOVSoftwareConfiguration* raw = nullptr;
  const long rc = KOVMfAlgoConfigServices::GetConfiguration(curve, raw);
  // Adopted at once, so the configuration is released on every way out. The version is written
  // only when there is a configuration to ask.
  KOVSmartPtr<KOVSoftwareConfiguration> configuration = Adopt(raw);
  if (configuration == NULL_var)
    return E_FAIL;
  version = configuration->GetModificationLevel(KOVGdxFlexCurveModif);
  return rc;
}

// The value means what the method says: a radius for "Bend", a slack for "Slack", a length for
// "Length". For "Slack" with 20 and a radius of 50, GdxCrvSlack gets 20 and GdxCrvMinBendRadius
// gets 50. Another method name is still written along with the radius, but its value goes nowhere.
long KOVL3dFlexCurveServices::SetFlexCurveData(const KOVISpecObject_var& curve,
                                               const KOVUnicodeString& method, double value,
                                               double minimumBendRadius) {
  if (curve == NULL_var || method.IsNull())
    return E_FAIL;
  // Becomes S_OK with the first write that succeeds and is never set back, so success means at
  // least one parameter was written, not all of them.
  long rc = E_FAIL;
  // Each parameter the curve lacks is passed over.
  const auto write = [&](const char* name, auto input) {
    if (KOVIVrqParm_var parameter = ParameterOf(curve, name))
      if (SUCCEEDED(parameter->Valuate(input)))
        rc = S_OK;
  };
  write(kBuildMethod, method);
  const bool bend = KOVL3d::Identical(method, "Bend");
  // For "Bend" the radius comes from value, and minimumBendRadius is ignored: with 80 and 50 the
  // curve gets 80.
  if (!bend)
    write(kMinBendRadius, minimumBendRadius);
  if (bend)
    write(kMinBendRadius, value);
  else if (KOVL3d::Identical(method, "Slack"))
    write("GdxCrvSlack", value);
  else if (KOVL3d::Identical(method, "Length"))
    write("GdxCrvLength", value);
  return rc;
}

// Slack and length come from the parameters ending in OUT, not from those SetFlexCurveData writes;
// the method and the bend radius use the same parameter both ways. An output whose parameter is
// missing keeps the caller's value, and one parameter found is enough for S_OK.
long KOVL3dFlexCurveServices::GetFlexCurveOutput(const KOVISpecObject_var& curve,
                                                 KOVUnicodeString& method, double& slack,
                                                 double& length, double& minimumBendRadius) {
  if (curve == NULL_var)
    return E_FAIL;
  long rc = E_FAIL;
  if (KOVIVrqParm_var parameter = ParameterOf(curve, kBuildMethod)) {
    method = parameter->Show();
    rc = S_OK;
  }
  const auto read = [&](const char* name, double& output) {
    if (KOVIVrqParm_var parameter = ParameterOf(curve, name)) {
      output = parameter->Value();
      rc = S_OK;
    }
  };
  read("GdxCrvSlackOUT", slack);
  read("GdxCrvLengthOUT", length);
  read(kMinBendRadius, minimumBendRadius);
  return rc;
}

long KOVL3dFlexCurveServices::SetFlexCrvAccuracyAttr(KOVISpecObject_var curve,
                                                     const KOVUnicodeString& name,
                                                     const int& value) {
  if (curve == NULL_var || name.IsNull())
    return E_INVALIDARG;
  // Held in a local because c_str() points into it and is used by several calls below.
  const std::string attribute = name.ToUtf8();
  const Keyed keyed = KeyOf(curve, attribute.c_str());
  if (keyed.access == NULL_var)
    return E_FAIL;
  if (keyed.key != NULL_var)
    return keyed.access->SetIntegerValue(keyed.key, value);
  if (FAILED(keyed.access->AddAttribute(attribute.c_str(), KOVSpecAttrIntegerType)))
    return E_FAIL;
  // The key looked up above is null, as the attribute did not exist then, so the new attribute is
  // set by name.
  return KOVEngSpecServices::SetSpecAttr(curve, attribute.c_str(), value);
}

// Settles the values in layers: defaults, then the curve's own parameters, then the product's
// attributes. The order matters, since accuracy is copied from the flexibility index before the
// material can replace that index. A curve with neither parameter and the material
// "HQ_FLEX_Index5" gives accuracy 3 and index 5.
long KOVL3dFlexCurveServices::GetZ9FLEXCurveData(KOVISpecObject_var curve, int& accuracy,
                                                 int& flexibilityIndex, double& temperature,
                                                 double& pressure) {
  if (curve == NULL_var)
    return E_FAIL;
  accuracy = kDefaultAccuracy;
  flexibilityIndex = kDefaultFlexIndex;
  temperature = kDefaultTemperature;
  pressure = kDefaultPressure;
  // A parameter without value says nothing: the default stands.
  if (KOVIVrqParm_var index = ParameterOf(curve, kFlexIndex);
      index != NULL_var && index->HasValue())
    flexibilityIndex = static_cast<int>(index->Value());
  KOVIVrqParm_var curveAccuracy = ParameterOf(curve, kAccuracy);
  const bool ownAccuracy = curveAccuracy != NULL_var;
  if (!ownAccuracy) {
    accuracy = flexibilityIndex;
  } else {
    accuracy = static_cast<int>(curveAccuracy->Value());
    // An accuracy of 0 stands for "not given": with an index of 4 the result is 4. The curve still
    // counts as having its own accuracy, so the material is not consulted.
    if (accuracy == 0)
      accuracy = flexibilityIndex;
  }
  // Without a product the temperature stays 273 and the pressure 0. A material outside the known
  // names sets the index to 0, not back to the default 3.
  if (KOVITevAttribute_var attributes = ProductAttributesOf(curve)) {
    // A curve without accuracy of its own is of the earlier generation: its material says how
    // flexible it is.
    if (!ownAccuracy)
      if (KOVIVrqParm_var material = AttributeOf(attributes, "V_MaterialName"))
        flexibilityIndex = FlexIndexOfMaterial(material->Show());
    if (KOVIVrqParm_var value = AttributeOf(attributes, "V_OperatingTemperature"))
      temperature = value->Value();
    if (KOVIVrqParm_var value = AttributeOf(attributes, "V_OperatingPressure"))
      pressure = value->Value();
  }
  return S_OK;
}

// Writes what it can: once the curve is not null the answer is S_OK, whichever parameters are
// missing or refuse their value. A caller that must be sure has to read the data back.
long KOVL3dFlexCurveServices::SetZ9FLEXCurveData(KOVISpecObject_var curve, const int& accuracy,
                                                 const int& flexibilityIndex,
                                                 const double& temperature,
                                                 const double& pressure) {
  if (curve == NULL_var)
    return E_FAIL;
  if (KOVITevAttribute_var attributes = ProductAttributesOf(curve)) {
    // The value goes into the parameter first, and the parameter is then set back on the product
    // under its name; a refused value leaves the product's attribute unset by this call.
    const auto write = [&](const char* name, double input) {
      if (KOVIVrqParm_var value = AttributeOf(attributes, name))
        if (SUCCEEDED(value->Valuate(input)))
          attributes->SetAttribute(KOVUnicodeString(name), value);
    };
    write("V_OperatingTemperature", temperature);
    write("V_OperatingPressure", pressure);
  }
  if (KOVIVrqParm_var index = ParameterOf(curve, kFlexIndex)) {
    index->Valuate(static_cast<double>(flexibilityIndex));
    curve->SetUpToDate(0);
  }
  // Adds the attribute when the curve lacks it. Once the curve has an accuracy parameter,
  // GetZ9FLEXCurveData takes the index from the curve and no longer from the material. An accuracy
  // of 0 written here reads back as the flexibility index.
  SetFlexCrvAccuracyAttr(curve, KOVUnicodeString(kAccuracy), accuracy);
  return S_OK;
}

long KOVL3dFlexCurveServices::GetDefaultMaterialsData(int flexibilityIndex, double& first,
                                                      double& second, double& third, double& fourth,
                                                      double& fifth, double& sixth) {
  struct Material {
    double first, second, third, fourth, fifth, sixth;
  };
  // One row for each index from 1 to 6, so the row order must match FlexIndexOfMaterial. The last
  // three columns are the same in every row.
  static constexpr std::array<Material, 6> kMaterials = {{
      {2.1e13, 2.1e13, 7.5e14, 0.4, 1300.0, 9e-05},
      {2.1e12, 4.2e9, 7.5e13, 0.4, 1300.0, 9e-05},
      {2.1e11, 4.2e8, 7.5e12, 0.4, 1300.0, 9e-05},
      {2.1e10, 1.05e7, 7.5e11, 0.4, 1300.0, 9e-05},
      {2.1e9, 2.1e6, 7.5e10, 0.4, 1300.0, 9e-05},
      {2.1e8, 4.2e5, 7.5e9, 0.4, 1300.0, 9e-05},
  }};
  // An index outside 1 to 6, including the 0 of an unknown material, gives six zeros and still
  // S_OK; the caller has to check the index or the values.
  first = second = third = fourth = fifth = sixth = 0.0;
  if (flexibilityIndex >= 1 && flexibilityIndex <= static_cast<int>(kMaterials.size())) {
    // Index 3 reads row 2, whose first value is 2.1e11 and second 4.2e8.
    const Material& material = kMaterials[static_cast<std::size_t>(flexibilityIndex - 1)];
    first = material.first;
    second = material.second;
    third = material.third;
    fourth = material.fourth;
    fifth = material.fifth;
    sixth = material.sixth;
  }
  return S_OK;
}
