/*
 * Writes names, attributes, kinds and flags onto model objects and reads text and length
 * attributes back. The attribute calls go through AttributeHolder to find the feature that stores
 * the value, and the setters bind the needed interfaces on the object's type before they store
 * anything. An object of the wrong kind is passed over: void methods do nothing, the bool setters
 * return false and the readers return an empty optional.
 */
#include "model/Builder.h"

#include "control/Faults.h"
#include "product/Port.h"
#include "product/PortCreation.h"
#include "product/Product.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {

namespace {
// Occurrences answer the attribute interfaces and list their ports through their type; features
// answer the attribute interfaces through theirs.
void Bind(KOVBaseUnknown* object) {
  // The order of the tests matters: an object that answers as a port stops at the second one and
  // binds nothing, even if it would also answer as a feature.
  if (Occurrence* occurrence = Occurrence::FromInterface(object)) {
    BindTevInterfaces(occurrence->IsA());
    EnablePartPorts(occurrence->IsA());
  } else if (Port::FromInterface(object)) {
    // A port's attributes are read through its own interfaces.
  } else if (Feature* feature = Feature::FromInterface(object)) {
    // A feature given attributes answers the attribute interfaces, as a rigid branch's
    // branch point does.
    BindTevInterfaces(feature->IsA());
  }
}
}  // namespace

void Builder::SetApplication(KOVBaseUnknown* occurrence, const std::string& application) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  if (!model)
    return;
  // The name is written to both the occurrence and its reference, so a reader finds the same value
  // on either.
  model->SetApplication(KOVUnicodeString(application));
  model->Reference()->SetApplication(KOVUnicodeString(application));
  Bind(occurrence);
}

bool Builder::SetAttribute(KOVBaseUnknown* object, const std::string& name,
                           const std::string& text) {
  const KOVStandIn::StandInScope standInScope;
  Feature* holder = AttributeHolder(object);
  // Refusing here, ahead of Bind, means a rejected call leaves the type's interfaces as they were.
  if (!holder || name.empty())
    return false;
  Bind(object);
  return SUCCEEDED(holder->SetString(name.c_str(), KOVUnicodeString(text)));
}

bool Builder::SetLengthAttribute(KOVBaseUnknown* object, const std::string& name, double metres) {
  const KOVStandIn::StandInScope standInScope;
  Feature* holder = AttributeHolder(object);
  if (!holder || name.empty())
    return false;
  Bind(object);
  // The number is stored as given, with no unit conversion: 0.25 metres is written as 0.25.
  return SUCCEEDED(holder->SetDouble(name.c_str(), metres));
}

std::optional<std::string> Builder::AttributeText(KOVBaseUnknown* object, const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  Feature* holder = AttributeHolder(object);
  KOVUnicodeString text;
  // An empty optional means no holder or a failed read; text that was read successfully is
  // returned even if it is empty.
  if (!holder || FAILED(holder->GetString(name.c_str(), text)))
    return std::nullopt;
  return text.ToUtf8();
}

std::optional<double> Builder::AttributeLength(KOVBaseUnknown* object, const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  Feature* holder = AttributeHolder(object);
  double metres = 0.0;
  // The initial 0.0 is not returned when the read fails, so a zero result is a value GetDouble
  // delivered.
  if (!holder || FAILED(holder->GetDouble(name.c_str(), metres)))
    return std::nullopt;
  return metres;
}

void Builder::SetAttachmentPort(KOVBaseUnknown* port, bool attachment) {
  const KOVStandIn::StandInScope standInScope;
  if (Port* model = Port::FromInterface(port))
    model->Geometry()->SetInteger(kAttachmentPortAttribute, attachment ? 1 : 0);
}

void Builder::SetTevPortKind(KOVBaseUnknown* port, int kind) {
  const KOVStandIn::StandInScope standInScope;
  if (Port* model = Port::FromInterface(port))
    model->SetKind(kind);
}

void Builder::MakeSupport(KOVBaseUnknown* occurrence) {
  const KOVStandIn::StandInScope standInScope;
  if (Occurrence* model = Occurrence::FromInterface(occurrence))
    BindSupportInterfaces(model->IsA());
}

void Builder::SetPLMEntityFlag(KOVBaseUnknown* occurrence, bool flagged) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  // The holder is null for anything but an occurrence, so the single test below also guards the
  // use of model.
  Feature* holder = model ? AttributeHolder(occurrence) : nullptr;
  if (!holder)
    return;
  BindPLMEntityInterface(model->IsA());
  holder->SetInteger(kPLMEntityFlagAttribute, flagged ? 1 : 0);
}

void Builder::SetSiteReferenceSystem(const KOVMathPoint& origin, int axes) {
  const KOVStandIn::StandInScope standInScope;
  SetSiteSystem(origin, axes);
}

}  // namespace KOVStandIn
