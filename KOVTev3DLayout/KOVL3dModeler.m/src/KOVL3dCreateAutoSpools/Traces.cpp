// The console progress lines of the analysis. They go to one stream, standard output unless a
// caller points it elsewhere; each line ends with a line feed and a flush.
#include <iostream>

#include "KOVL3dCreateAutoSpools.h"

namespace {

std::ostream* console = nullptr;

std::ostream& Console() {
  return console ? *console : std::cout;
}

}  // namespace

std::ostream* KOVL3dCreateAutoSpools::SetTraceStream(std::ostream* stream) {
  std::ostream* previous = console ? console : &std::cout;
  console = stream;
  return previous;
}

void KOVL3dCreateAutoSpools::TraceAssemblySize(int size) {
  Console() << "TRACES_MX2_1: "
            << "Assembly Size = " << size << std::endl;
}

void KOVL3dCreateAutoSpools::TraceAssemblyIndex(int index) {
  Console() << "TRACES_MX2 : "
            << "Assembly Index = " << index << std::endl;
}

void KOVL3dCreateAutoSpools::TraceSpoolsInAssembly(int count) {
  Console() << "\t"
            << "TRACES_MX2 : "
            << "Number of Spools in assembly  = " << count << std::endl;
}
