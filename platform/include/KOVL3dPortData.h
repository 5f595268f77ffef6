#pragma once
// A port descriptor of the layout: where something is connected or placed (a whole object,
// a support port, a part port, a route node or a point on a route segment), in the context
// of the occurrence that owns it. Descriptors are reference-counted and start with one
// reference; they may also live on the stack.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"
#include "KOVUnicodeString.h"

// The kinds PortType() gives.
enum KOVL3dPortType {
  KOVL3dPortTypeWholeObject = 2,
  KOVL3dPortTypeLogicalStart = 3,  // a logical object's port (KOVL3dPortDataLogicalPort)
  KOVL3dPortTypeSupportPort = 4,
  KOVL3dPortTypePartPort = 5,
  KOVL3dPortTypeExtremityNode = 6,
  KOVL3dPortTypeNode = 7,
  KOVL3dPortTypeSegmentPoint = 8
};

class KOV_PLATFORM_API KOVL3dPortData : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVL3dPortData, KOVBaseUnknown)

 public:
  using KOVL3dPortType = ::KOVL3dPortType;

  ~KOVL3dPortData() override;

  // One of KOVL3dPortType.
  virtual int PortType() const = 0;
  // A new descriptor of the same kind and values (one reference).
  virtual KOVL3dPortData* Clone() const = 0;

  // The port object (one reference); S_FALSE with null for the kinds that have none.
  virtual long GetPort(KOVBaseUnknown*& port);
  // The owning occurrence (one reference); S_FALSE with null when the descriptor has none.
  long GetPortContext(KOVIPLMNavOccurrence*& occurrence);

  // The port's point expressed in the frame of the occurrence, or in global coordinates
  // without one. The flag is accepted for the callers' sake and not read.
  long GetPortPosition(KOVMathPoint& position, KOVIPLMNavOccurrence* occurrence = nullptr,
                       unsigned char flag = 0);
  // The port's alignment (its direction, reversed when the alignment is) in the same frames.
  long GetPortAlignment(KOVMathDirection& alignment, KOVIPLMNavOccurrence* occurrence = nullptr);
  // The port's orientation (its up direction, across the alignment) in the same frames.
  long GetPortOrientation(KOVMathDirection& orientation,
                          KOVIPLMNavOccurrence* occurrence = nullptr);
  // The port's frame in the same frames: its position as origin, the alignment as first
  // axis, the orientation as third.
  long GetPortTransform(KOVMathTransformation& transform,
                        KOVIPLMNavOccurrence* occurrence = nullptr);
  // The turn (radians) and the shift along the alignment (mm) a placement gives the port;
  // 0.0 until set.
  long GetAngle(double& angle) const;
  // The angle (radians, 0 to pi) between this port's alignment and the other's, in the frame
  // of the occurrence (global without one); the mode is not read. -1.0 when either alignment
  // cannot be read or there is no other port.
  double GetAngle(KOVL3dPortData* other, KOVIPLMNavOccurrence* occurrence, int mode);
  void SetAngle(double angle) { _angle = angle; }
  long GetOffset(double& offset) const;
  void SetOffset(double offset) { _offset = offset; }
  // Mode 0: 1 when both describe the same place (the same kind, context occurrence and port
  // object, node or support port); mode 1: 1 when their positions lie within 0.001 mm.
  // 0 for null, another mode or a position that cannot be read.
  int AreEqual(KOVL3dPortData* other, int mode);
  // The turn of the route at the place (radians, 0 to pi); S_FALSE with 0.0 for a descriptor
  // that is not at an inner route node.
  virtual long GetTurnAngle(double& angle);
  // 1 when the alignment runs against the port's own direction.
  int IsAlignmentReversed() const { return _reversed; }

  // A text attribute of the port: read on the port's own feature (its geometry, the route
  // point at the node) and then on the part of its context. The stand-in keeps one value per
  // attribute whatever the discipline, so the application name is not read. The value is
  // written on success only; E_FAIL when neither holds the attribute.
  long GetAttributeValue(const KOVUnicodeString& name, KOVUnicodeString& value,
                         const KOVUnicodeString& application);
  // The names of the text attributes GetAttributeValue can read, the own feature's first.
  long GetAttributeNames(KOVListValKOVUnicodeString& names, const KOVUnicodeString& application);
  // The text attributes of the port's own feature only (not its part's), names and values in
  // step; both lists are emptied first and the text is left empty. S_OK with nothing for a
  // descriptor without a feature of its own.
  virtual long GetAttributes(KOVUnicodeString& text, KOVListValKOVUnicodeString& names,
                             KOVListValKOVUnicodeString& values,
                             const KOVUnicodeString& application);

 protected:
  explicit KOVL3dPortData(KOVIPLMNavOccurrence* context);
  KOVL3dPortData(const KOVL3dPortData& other);

  // Position and direction in the frame of the context occurrence.
  virtual long LocalPosition(KOVMathPoint& position) = 0;
  virtual long LocalDirection(KOVMathVector& direction) = 0;
  // Across the direction; the Z axis unless the kind has one of its own.
  virtual long LocalOrientation(KOVMathVector& orientation);
  // Whether the other, of the same kind and context, names the same port, node or index.
  virtual bool SamePlace(KOVL3dPortData& other);
  // The feature whose attributes come before the part's; null when there is none.
  virtual KOVISpecObject_var AttributeFeature();

  KOVIPLMNavOccurrence* Context() const { return _context; }
  void SetAlignmentReversed(int reversed) { _reversed = reversed ? 1 : 0; }

 private:
  KOVIPLMNavOccurrence_var _context;
  int _reversed = 0;
  double _angle = 0.0;
  double _offset = 0.0;
};
