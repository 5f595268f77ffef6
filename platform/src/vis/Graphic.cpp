/*
 * Keeps the display state of an object, journals the notifications sent to it, and builds its 3D
 * representation. GraphicState stores one show flag and a set of visual properties per geometry
 * number, with a type argument selecting which properties a call copies. Dispatch turns a
 * notification into a row of strings for the journal. MakeOccurrenceRep walks an occurrence and
 * its children and gathers their points into a tree of point clouds.
 */
#include "vis/Graphic.h"

#include <string>

#include "KOVIPrdObject.h"
#include "KOVISpecObject.h"
#include "KOVModifyShowAttribut.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "layout/PointFeature.h"
#include "product/Product.h"
#include "vis/PointCloudRep.h"

// ---------------------------------------------------------------------------------- records

void KOVVisPropertiesValues::SetColor(int red, int green, int blue) {
  _red = red;
  _green = green;
  _blue = blue;
}

void KOVVisPropertiesValues::GetColor(int& red, int& green, int& blue) const {
  red = _red;
  green = _green;
  blue = _blue;
}

bool KOVVisPropertiesValues::operator==(const KOVVisPropertiesValues& other) const {
  return _red == other._red && _green == other._green && _blue == other._blue &&
         _opacity == other._opacity && _lineType == other._lineType && _width == other._width;
}

KOVModelNotification::KOVModelNotification(KOVBaseUnknown* object) : _object(object) {}

KOVModelNotification::~KOVModelNotification() = default;

KOVModifyShowAttribut::KOVModifyShowAttribut(KOVBaseUnknown* object, int showAttribute,
                                             int propagate, int mode)
    : KOVModelNotification(object), _show(showAttribute), _propagate(propagate), _mode(mode) {}

namespace KOVStandIn {
namespace {
// What the journal calls an object: a feature's name or a product's part number.
std::string Label(KOVBaseUnknown* object) {
  // A feature's name is preferred, then a part number, and an object that is neither is labelled
  // with its class name. Null gives an empty label, so journal rows keep their positions.
  if (KOVISpecObject_var feature = object)
    return feature->GetName().ToUtf8();
  if (KOVIPrdObject_var product = object)
    return product->GetPartNumber().ToUtf8();
  return object ? object->IsA() : "";
}

bool Known(int type) {
  // Relies on the single property types being numbered without a gap from KOVVPColor to
  // KOVVPWidth. A type added to that range also needs a case in Copy, whose default silently
  // copies nothing.
  return type == KOVVPAllProperties || (type >= KOVVPColor && type <= KOVVPWidth);
}

// Copies the properties the type selects.
void Copy(const KOVVisPropertiesValues& from, KOVVisPropertiesValues& to, int type) {
  int r = 0, g = 0, b = 0;
  // Properties not selected keep their value in the target: with KOVVPOpacity, the colour, line
  // type and width stay as they were.
  switch (type) {
    case KOVVPAllProperties:
      to = from;
      break;
    case KOVVPColor:
      from.GetColor(r, g, b);
      to.SetColor(r, g, b);
      break;
    case KOVVPOpacity:
      to.SetOpacity(from.GetOpacity());
      break;
    case KOVVPLineType:
      to.SetLineType(from.GetLineType());
      break;
    case KOVVPWidth:
      to.SetWidth(from.GetWidth());
      break;
    default:
      break;
  }
}
}  // namespace

// ---------------------------------------------------------------------------------- state

long GraphicState::SetShow(int show) {
  KOVStandIn::StandInCall standInCall("KOVIGraphicProperties::SetShowFlag");
  if (standInCall.Fails())
    return E_FAIL;
  // Reduced to 0 or 1, so GetShow never returns another number.
  _show = show ? 1 : 0;
  return standInCall.Done(S_OK);
}

long GraphicState::GetShow(int& show) const {
  show = _show;
  return S_OK;
}

long GraphicState::Get(KOVVisPropertiesValues& values, int type, int geometry) const {
  KOVStandIn::StandInCall standInCall("KOVIVisProperties::GetPropertiesAtt");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Known(type))
    return E_INVALIDARG;
  auto it = _properties.find(geometry);
  // Nothing was ever set for this geometry, and values is left untouched. S_FALSE passes
  // SUCCEEDED, so a caller that needs the values must compare with S_OK.
  if (it == _properties.end())
    return S_FALSE;
  Copy(it->second, values, type);
  return S_OK;
}

long GraphicState::Set(const KOVVisPropertiesValues& values, int type, int geometry) {
  KOVStandIn::StandInCall standInCall("KOVIVisProperties::SetPropertiesAtt");
  if (standInCall.Fails())
    return E_FAIL;
  if (!Known(type))
    return E_INVALIDARG;
  // The first Set for a geometry creates its record. Setting just the colour therefore makes a
  // later Get of the opacity return S_OK with the record's initial opacity. The type is checked
  // beforehand so that a bad one creates no record.
  Copy(values, _properties[geometry], type);
  return standInCall.Done(S_OK);
}

long GraphicState::Dispatch(KOVBaseUnknown* object, KOVModelNotification& notification) {
  KOVStandIn::StandInCall standInCall("KOVIModelEvents::Dispatch");
  if (standInCall.Fails())
    return E_FAIL;
  std::vector<std::string> arguments{notification.GetNotificationName(), Label(object),
                                     Label(notification.GetObject())};
  // A show notification adds three numbers after the three common strings, making six arguments;
  // other kinds are journaled with three.
  if (auto* show = dynamic_cast<KOVModifyShowAttribut*>(&notification)) {
    arguments.push_back(std::to_string(show->GetShowAttribute()));
    arguments.push_back(std::to_string(show->GetPropagate()));
    arguments.push_back(std::to_string(show->GetMode()));
  }
  Record("KOVIModelEvents::Dispatch", std::move(arguments));
  return standInCall.Done(S_OK);
}

// ---------------------------------------------------------------------------------- 3D visu

namespace {
// Builds the representation of one occurrence and, by recursion, of those below it. The result is
// a new object whose reference belongs to the caller.
PointCloudRep* RepOf(Occurrence* occurrence) {
  auto* rep = new PointCloudRep;
  rep->SetModel(OccurrenceHandle(occurrence));
  // An occurrence whose reference has no part adds no points itself, but its children are still
  // visited.
  if (Feature* part = occurrence->Reference()->Part()) {
    KOVListValKOVBaseUnknown_var features;
    part->GetAllChildren(nullptr, features);
    for (const KOVBaseUnknown_var& feature : features) {
      KOVMathPoint coordinates;
      // Features that are not points, or whose coordinates cannot be read, are skipped without
      // failing the whole representation.
      if (PointBase* point = PointBase::FromInterface(feature))
        if (SUCCEEDED(point->Coordinates(coordinates)))
          rep->AddPoint(coordinates);
    }
  }
  // Points are added as read, and each child's placement travels beside its representation as
  // Local.
  for (Occurrence* child : occurrence->Children())
    rep->AddChild(RepOf(child), child->Local());
  return rep;
}
}  // namespace

long MakeOccurrenceRep(KOVBaseUnknown* object, KOV3DRep*& rep) {
  rep = nullptr;
  KOVStandIn::StandInCall standInCall("KOVI3DGeoVisu::GetRep");
  if (standInCall.Fails())
    return E_FAIL;
  Occurrence* occurrence = Occurrence::FromInterface(object);
  if (!occurrence)
    return E_FAIL;
  PointCloudRep* made = RepOf(occurrence);
  // An empty representation is released and reported as S_FALSE with rep null, so callers must not
  // rely on SUCCEEDED alone before using rep.
  if (made->IsEmpty()) {
    made->Release();
    return S_FALSE;
  }
  rep = made;
  return S_OK;
}

}  // namespace KOVStandIn
