#include "control/World.h"

#include <algorithm>

namespace KOVStandIn {
namespace {
World* current = nullptr;  // null: the default world
unsigned long long generation = 0;

std::vector<World*>& Entered() {
  static auto* entered = new std::vector<World*>;  // outlives every world, like the default
  return *entered;
}
}  // namespace

World::~World() {
  World* const previous = MakeCurrent(this);
  // Releasing a part's content may make another part (a journal entry, say): go on until
  // none is left.
  while (!_parts.empty()) {
    const Slot slot = _parts.back();
    _parts.pop_back();
    slot.destroy(slot.part);
    WorldsChanged();
  }
  MakeCurrent(previous == this ? nullptr : previous);
}

void* World::Find(const void* key) const {
  for (const Slot& slot : _parts)
    if (slot.key == key)
      return slot.part;
  return nullptr;
}

void World::Adopt(const void* key, void* part, void (*destroy)(void*)) {
  _parts.push_back({key, part, destroy});
  WorldsChanged();
}

World& DefaultWorld() {
  // Never destroyed: objects that outlive main may still reach it.
  static auto* world = new World;
  return *world;
}

World& CurrentWorld() {
  return current ? *current : DefaultWorld();
}

void EnterWorld(World* world) {
  if (!world)
    return;
  Entered().push_back(world);
  current = world;
  WorldsChanged();
}

void LeaveWorld(World* world) {
  auto& entered = Entered();
  entered.erase(std::remove(entered.begin(), entered.end(), world), entered.end());
  current = entered.empty() ? nullptr : entered.back();
  WorldsChanged();
}

World* MakeCurrent(World* world) {
  World* const previous = current;
  current = world == &DefaultWorld() ? nullptr : world;
  WorldsChanged();
  return previous;
}

unsigned long long WorldsGeneration() {
  return generation;
}

void WorldsChanged() {
  ++generation;
}

}  // namespace KOVStandIn
