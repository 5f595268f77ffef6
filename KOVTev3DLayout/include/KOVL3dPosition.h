#pragma once
// Moves a part so that its ports sit on the place-on ports of a placement request, before the
// part is connected: a reference frame on the part (a port's frame, a midpoint between two
// ports or between the two points of one port, or where two port axes cross) is carried onto
// a target frame on the place-on side. A raceway part left upside down is turned half a turn
// and its port assignment swapped. It keeps no state.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortData.h"
#include "KOVMathTransformation.h"

class ExportedByKOVL3dModeler KOVL3dPosition : public KOVBaseUnknown {
 public:
  KOVL3dPosition();
  KOVL3dPosition(const KOVL3dPosition& other);
  KOVL3dPosition& operator=(const KOVL3dPosition& other);
  ~KOVL3dPosition() override;

  // One place-on port: the part goes onto it (by a pure translation with translateOnly 1);
  // two or three: onto the pair that the location names. Face mode 0 turns the part's port to
  // face the place-on port. A case that cannot be computed leaves the part where it was.
  void PositionPart(KOVL3dPartPositionData& request, int faceMode, unsigned char translateOnly);

 private:
  friend struct KOVL3dPositionProbe;  // the tests' view of the frames

  void PositionOnLocation(KOVL3dPartPositionData& request, int faceMode,
                          unsigned char translateOnly);
  void PositionOn2Locations(KOVL3dPartPositionData& request, int faceMode);
  // Moves the part of the part port by the place-on port's frame times the inverse of the
  // reference frame.
  void PositionPart(KOVL3dPartPositionData& request, const KOVMathTransformation& reference,
                    KOVL3dPortData* placeOn, KOVL3dPortData* partPort, int faceMode,
                    unsigned char translateOnly, KOVL3dPortData* secondPartPort);
  // The index of the first place-on port that is a part port; 0 for none.
  int GetPlaceOnPort(const KOVL3dPartPositionData& request);
  // Reference frames in the occurrence's frame; 1 when found, else 0 with the identity.
  int IntersectPorts(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* first,
                     KOVL3dPortData* second, KOVMathTransformation& frame);
  int MidpointBetweenPorts(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* first,
                           KOVL3dPortData* second, KOVMathTransformation& frame);
  int MidpointBetweenPoints(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* port,
                            KOVMathTransformation& frame);
  int IsNeg2PointPartPort(KOVIPLMNavOccurrence* occurrence, KOVL3dPortData* placeOn,
                          KOVL3dPortData* partPort, KOVMathTransformation& frame);
  // The frame with its first axis reversed: turned about its second axis for a route node,
  // about its third for any other place-on port type.
  void InvertAlignment(int placeOnType, const KOVMathTransformation& in,
                       KOVMathTransformation& out);
  long InvertRacewayPartIfPositionIsIncorrect(KOVL3dPartPositionData& request,
                                              KOVIPLMNavOccurrence* routeOccurrence,
                                              KOVL3dPortData* placeOn, KOVL3dPortData* first,
                                              KOVL3dPortData* second);
  unsigned char IsAExtremityRoutesConnection(const KOVL3dPartPositionData& request, int& first,
                                             int& second);
  unsigned char IsAJunction(const KOVL3dPartPositionData& request, int& first, int& second);
  int IsABranch(const KOVL3dPartPositionData& request, int& first, int& second);
  int Is2PointHolePort(KOVL3dPortData* port);
};
