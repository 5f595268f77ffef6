#pragma once
// What the stand-in keeps beside its objects: armed faults, the journal, the dictionary's
// bindings, the connections, the site reference system, the last error. Each area keeps its
// own part of a world, made empty the first time the area asks for it. A Model owns a world
// and makes it current for its lifetime, so a fresh Model is a fresh world; when no Model
// exists the process's default world is current, so code that runs without one still works.
#include <vector>

#include "KOVPlatformExport.h"

namespace KOVStandIn {

KOV_PLATFORM_API unsigned long long WorldsGeneration();

class KOV_PLATFORM_API World {
 public:
  World() = default;
  // Destroys the parts, newest first, with this world current, so that what they release
  // still finds its own world.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The area's part, made empty on first use.
  template <class Part>
  Part& Get() {
    if (void* part = Recent<Part>())
      return *static_cast<Part*>(part);
    if (void* part = Find(&Key<Part>::tag))
      return *static_cast<Part*>(Remember<Part>(part));
    auto* made = new Part();
    Adopt(&Key<Part>::tag, made, [](void* part) { delete static_cast<Part*>(part); });
    return *static_cast<Part*>(Remember<Part>(made));
  }
  // The part when the area has made it, else null.
  template <class Part>
  Part* Existing() const {
    if (void* part = Recent<Part>())
      return static_cast<Part*>(part);
    void* part = Find(&Key<Part>::tag);
    return static_cast<Part*>(part ? Remember<Part>(part) : nullptr);
  }

 private:
  // One address per part type identifies the part (parts are private to one source).
  template <class Part>
  struct Key {
    static inline char tag = 0;  // writable, so that no two tags can share an address
  };
  // The part a type found last, in which world: areas ask for their part at every call, and a
  // world holds many. It holds while nothing changed in the worlds since it was found.
  struct Found {
    const World* world;
    unsigned long long generation;
    void* part;
  };
  template <class Part>
  struct LastFound {
    static inline Found found{nullptr, 0, nullptr};
  };
  template <class Part>
  void* Recent() const {
    const Found& found = LastFound<Part>::found;
    return found.world == this && found.generation == WorldsGeneration() ? found.part : nullptr;
  }
  template <class Part>
  void* Remember(void* part) const {
    LastFound<Part>::found = Found{this, WorldsGeneration(), part};
    return part;
  }
  struct Slot {
    const void* key;
    void* part;
    void (*destroy)(void*);
  };
  void* Find(const void* key) const;
  void Adopt(const void* key, void* part, void (*destroy)(void*));

  std::vector<Slot> _parts;  // in the order they were made
};

// The world the stand-in works in: the current Model's, else the default one.
KOV_PLATFORM_API World& CurrentWorld();
// The process's world, current while no Model exists; it lasts as long as the process.
KOV_PLATFORM_API World& DefaultWorld();
// The world becomes current, until it leaves or another enters.
KOV_PLATFORM_API void EnterWorld(World* world);
// The world is current no more: the latest entered world still in is, else the default one.
KOV_PLATFORM_API void LeaveWorld(World* world);
// Makes the world current for a while (null: the default one) and gives the world that was
// current, to be made current again.
KOV_PLATFORM_API World* MakeCurrent(World* world);

// WorldsGeneration (declared above) is a count that moves whenever what a look-up may read of
// the worlds changes: another world made current, a part made or destroyed, a binding entered
// in a dictionary, a module loaded. A cache of look-ups keeps the count it was filled at and is
// stale once the count moved.
KOV_PLATFORM_API void WorldsChanged();

}  // namespace KOVStandIn
