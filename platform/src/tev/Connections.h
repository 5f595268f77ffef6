#pragma once
// Engineering connections of the stand-in: each joins two ends (a product occurrence and one
// of its ports, or a route point of a route), carries a gap in metres as callers give it, a
// type, a master/slave flag and a clocking angle per end. One registry of the current world
// holds them, indexed by end and by product, so that both ends see a connection without a scan.
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"

namespace KOVStandIn {

class Connection : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(EngConnection, KOVBaseUnknown)

 public:
  struct End {
    KOVBaseUnknown* product = nullptr;  // the registry drops the connection before it goes
    KOVBaseUnknown_var port;
    bool hasAngle = false;
    double angle = 0.0;
  };

  End ends[2];
  double gap = 0.0;
  unsigned char clocking = 0;
  unsigned char masterSlave = 0;
  unsigned char type = 0;
  // The product the connection was made under (seen, not held: products outlive their
  // connections in a world); null when none was given.
  KOVBaseUnknown* parent = nullptr;
  bool live = true;  // false once removed; holders may still keep the object

  // 0 or 1 for the end made of (product, port), -1 when neither.
  int EndOf(KOVBaseUnknown* product, KOVBaseUnknown* port) const;
  int EndOfProduct(KOVBaseUnknown* product) const;

  static Connection* FromInterface(KOVBaseUnknown* object);
};

// Whether a connection may join the two ends: both are occurrences, different ones, each port
// is its product's (a published port or a feature of its part), and the disciplines agree
// where both are known.
bool MayConnect(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                KOVBaseUnknown* portB);

// A new live connection from end A to end B, held by the registry (no reference for the
// caller).
Connection* AddConnection(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
                          KOVBaseUnknown* portB, double gap, unsigned char clocking,
                          unsigned char masterSlave, unsigned char type);
void RemoveConnection(Connection* connection);
// The live connections at the end, in the order they were made.
std::vector<Connection*> ConnectionsAt(KOVBaseUnknown* product, KOVBaseUnknown* port);
std::vector<Connection*> ConnectionsOf(KOVBaseUnknown* product);
// Whether a live connection at end A has end B, read in place.
bool Joined(KOVBaseUnknown* productA, KOVBaseUnknown* portA, KOVBaseUnknown* productB,
            KOVBaseUnknown* portB);
// Every live connection of the current world, in no fixed order.
std::vector<Connection*> LiveConnections();
// Drops every connection of a product that goes away.
void ForgetConnections(KOVBaseUnknown* product);

// The forms of the connection lists: 1 the engineering connections, each end as it was made
// (a part's port, a route's route point); 0 the form a logical network walk reads, lists of
// the same kinds. The stand-in keeps no logical objects apart from the physical ones, so form
// 0 lists the same connections.
constexpr int kLogicalForm = 0;
constexpr int kPhysicalForm = 1;

// The connectable view of a product, in terms of the registry: three parallel lists, in the
// order the connections were made. Any other form is refused with E_INVALIDARG.
long ListConnectionsOf(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                       KOVListPtrKOVBaseUnknown& connectedObjects,
                       KOVListPtrKOVBaseUnknown& connectedPorts, int form);
// The two-list view: own ports and connected objects, every connection (selector 0) or every
// connected object once (selector 2); any other selector is refused with E_INVALIDARG.
long ListConnectedObjectsOf(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                            KOVListPtrKOVBaseUnknown& connectedObjects, int selector);
// Route links: a part's port that a route point follows (the port imported into the route as
// that point). A link lasts while the point stays one of the route's points. The connection
// lists of form 1 give each live link of the product after its engineering connections, as
// (own port, route, no port); the attachment lists of kind 2 give the live links alone.
void AddRouteLink(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* route,
                  KOVBaseUnknown* routePoint);
// Whether a route point (its key, see RoutePointKey) links a part, and the end of the links
// through a point that is no longer one of its route's points.
bool IsLinkedRoutePoint(const void* point);
void RoutePointLeft(const void* point);
constexpr int kRouteAttachments = 2;
long ListAttachmentsOf(KOVBaseUnknown* product, KOVListPtrKOVBaseUnknown& ownPorts,
                       KOVListPtrKOVBaseUnknown& attached, int kind);
long SetClockingAngleOf(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* connection,
                        double angle);
long GetClockingAngleOf(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* connection,
                        double& angle);

}  // namespace KOVStandIn
