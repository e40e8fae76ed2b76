/*
 * Reaches the onnxruntime library through its entry point, for the version text and for the
 * function table.
 */
#include "runtime/onnxruntime_api.h"

#include <stdexcept>

namespace plloquen2 {

std::string OrtVersionString() {
  const OrtApiBase* base = OrtGetApiBase();
  if (base == nullptr || base->GetVersionString == nullptr) return "";
  return base->GetVersionString();
}

namespace onnxruntime_api {

namespace {

const OrtApi* LoadTable() {
  const OrtApiBase* base = OrtGetApiBase();
  if (base == nullptr || base->GetApi == nullptr) return nullptr;
  return base->GetApi(kApiVersion);
}

}  // namespace

const OrtApi& Table() {
  // Initialised once, even under concurrent first calls. A null result is kept too, so every later
  // call throws again.
  static const OrtApi* const table = LoadTable();
  if (table == nullptr) {
    throw std::runtime_error("onnxruntime_api::Table() The onnxruntime library does not offer API version 20.");
  }
  return *table;
}

}  // namespace onnxruntime_api
}  // namespace plloquen2
