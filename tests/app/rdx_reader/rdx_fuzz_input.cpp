#include "app/rdx_reader/rdx_fuzz_input.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "rdx_reader/metadata_decoder.h"
#include "rdx_reader/pl_synthesis_data_manager.h"

namespace loquen::test {

void runRdxFuzzInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  plsynthesisdata::PLSynthesisDataManager manager;
  std::istringstream in(bytes);
  const int result = manager.Load(in);
  if (result != 0 && result != 5) std::abort();
  for (size_t g = 0; g < manager.GetNumberOfGroups(); ++g) {
    plsynthesisdata::GroupInformation information;
    if (manager.GetGroupInformation(g, information) != 0) std::abort();
    std::vector<plsynthesisdata::SpeechUnit> units;
    if (manager.GetSpeechUnits(g, units) != 0) continue;
    for (const auto& unit : units) {
      if (unit.data == nullptr) std::abort();
      const size_t phonemes = unit.data->GetPhonemes().size();
      for (int kind = 0; kind < 3; ++kind) {
        std::vector<double> values;
        unit.data->GetPhonemeValues(kind, values);
        if (values.size() != phonemes) std::abort();
      }
      if (unit.data->GetStyleNames().size() != unit.data->GetStyleWeights().size()) std::abort();
    }
  }
  std::string edited;
  std::string base;
  const int decoded = plsynthesisdata::DecodeMetadata(bytes, edited, base);
  if (decoded != 0 && decoded != 5) std::abort();
}

}  // namespace loquen::test
