/*
 * Keeps scene objects in a vector read by identity and in a map from implementation object back to
 * identity, which Add fills together; the world they live in outlasts their release.
 */
#include "model/Model.h"

#include "control/World.h"

namespace KOVStandIn {

Model::Model() : _world(std::make_unique<World>()) {
  EnterWorld(_world.get());
}

Model::~Model() {
  Clear();
  LeaveWorld(_world.get());
  _world.reset();
}

int Model::Add(KOVBaseUnknown* object) {
  if (!object)
    return 0;
  if (const int id = IdOf(object))
    return id;
  object->AddRef();
  _objects.push_back(object->GetImpl());
  const int id = static_cast<int>(_objects.size());
  _ids[_objects.back()] = id;
  return id;
}

KOVBaseUnknown* Model::Find(int id) const {
  if (id < 1 || id > static_cast<int>(_objects.size()))
    return nullptr;
  return _objects[static_cast<std::size_t>(id - 1)];
}

int Model::IdOf(KOVBaseUnknown* object) const {
  if (!object)
    return 0;
  auto it = _ids.find(object->GetImpl());
  return it == _ids.end() ? 0 : it->second;
}

int Model::Size() const {
  return static_cast<int>(_ids.size());
}

void Model::Clear() {
  // The objects go in their own world, so that what they undo (their connections, say) is
  // found there.
  World* const outer = MakeCurrent(_world.get());
  // The map is emptied but the vector keeps its length: after three objects and a Clear, Size
  // gives 0, Find(2) gives null and the next Add gives 4.
  _ids.clear();
  for (KOVBaseUnknown*& object : _objects) {
    if (object)
      object->Release();
    object = nullptr;
  }
  MakeCurrent(outer);
}

}  // namespace KOVStandIn
