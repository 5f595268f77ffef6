/*
 * Copying carries nothing over: a copied analyser starts as a new one, and assignment leaves its
 * target unchanged.
 */
#include "KOVL3dSpoolImpactAnalyzer.h"

KOVL3dSpoolImpactAnalyzer::KOVL3dSpoolImpactAnalyzer() = default;

KOVL3dSpoolImpactAnalyzer::KOVL3dSpoolImpactAnalyzer(const KOVL3dSpoolImpactAnalyzer&) {}

KOVL3dSpoolImpactAnalyzer& KOVL3dSpoolImpactAnalyzer::operator=(const KOVL3dSpoolImpactAnalyzer&) {
  return *this;
}

KOVL3dSpoolImpactAnalyzer::~KOVL3dSpoolImpactAnalyzer() = default;
