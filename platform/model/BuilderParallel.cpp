// The builder's vertex reference features and its view of parallel points.
#include "control/Faults.h"
#include "layout/ParallelPoint.h"
#include "layout/VertexFeature.h"
#include "model/Builder.h"
#include "product/Product.h"

namespace KOVStandIn {

KOVISpecObject_var Builder::VertexFeature(KOVBaseUnknown* occurrence,
                                          const KOVISpecObject_var& point) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  Feature* part = model ? model->Reference()->Part() : nullptr;
  Feature* referenced = Feature::FromInterface(point);
  if (!part || !referenced)
    return KOVISpecObject_var();
  auto* vertex = new KOVStandIn::VertexFeature(referenced);
  part->Append(vertex);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(vertex));
  vertex->Release();
  return handle;
}

bool Builder::ParallelPointRecord(KOVBaseUnknown* point, std::vector<double>& masterCoordinates,
                                  std::vector<double>& zDirection) {
  const KOVStandIn::StandInScope standInScope;
  auto* parallel = dynamic_cast<ParallelPoint*>(Feature::FromInterface(point));
  if (!parallel)
    return false;
  masterCoordinates.clear();
  zDirection.clear();
  for (int i = 1; i <= parallel->MasterCoordinates().Size(); ++i)
    masterCoordinates.push_back(parallel->MasterCoordinates()[i]);
  for (int i = 1; i <= parallel->ZDirection().Size(); ++i)
    zDirection.push_back(parallel->ZDirection()[i]);
  return true;
}

}  // namespace KOVStandIn
