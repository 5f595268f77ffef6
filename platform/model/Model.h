#pragma once
// The stand-in's document: it holds every model object of a scene, each under a stable
// identity (1, 2, ... in the order they were added), and releases them when it is cleared or
// destroyed. Scenes are built through the Builder. It owns the world the stand-in keeps its
// state in (control/World.h) and makes it current for its lifetime: a fresh Model is a fresh
// world. A Model made while another exists takes over until it goes.
#include <memory>
#include <unordered_map>
#include <vector>

#include "KOVBaseUnknown.h"

namespace KOVStandIn {

class World;

class KOV_PLATFORM_API Model {
 public:
  Model();
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Holds one reference of its own on the object; gives its identity (the same identity
  // when it is already held).
  int Add(KOVBaseUnknown* object);
  // The object of the identity, or null. No reference is added.
  KOVBaseUnknown* Find(int id) const;
  // The identity of the object, or 0 when the model does not hold it.
  int IdOf(KOVBaseUnknown* object) const;
  int Size() const;
  // Releases every object; identities are not reused.
  void Clear();

 private:
  std::vector<KOVBaseUnknown*> _objects;  // by identity - 1; null once cleared
  std::unordered_map<KOVBaseUnknown*, int> _ids;
  std::unique_ptr<World> _world;
};

}  // namespace KOVStandIn
