#pragma once
// The engines of one synthesis pipeline: one DnnEngine per network the
// pipeline runs, keyed by (model type, language id).
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "foundation/status/status_code.h"
#include "voice/dnn/dnn_model.h"

namespace plloquen2 {

class DnnVoice;

class DnnEngineManager {
 public:
  DnnEngineManager() = default;
  ~DnnEngineManager() { Clear(); }
  DnnEngineManager(const DnnEngineManager&) = delete;
  DnnEngineManager& operator=(const DnnEngineManager&) = delete;

  // Clears, then creates the engines of (UNIQUE_CTXNN, id) for every language
  // of the voice, (COMMON_CTXNN, 0) when the voice has languages and that
  // network, then FFNN, CNN1 and CNN2 of language 0; the first failing
  // status is returned.
  StatusCode Build(DnnVoice& voice);
  // 5 when the voice has no such network (after its fallback to language 0)
  // or when the key already holds an engine (the first engine stays).
  StatusCode CreateEngine(DnnVoice& voice, int32_t type, int32_t language);
  // The engine of the key, else for a language other than 0 that of
  // language 0, else null.
  DnnEngine* GetEngine(int32_t type, int32_t language) const;
  // Detaches every engine from its model, in key order, then drops them.
  void Clear();
  // The stop the engines created afterwards run under (not owned; null for
  // none).
  void SetRunStop(DnnRunStop* stop) { stop_ = stop; }
  size_t GetSize() const { return engines_.size(); }

 private:
  std::map<std::pair<int32_t, int32_t>, std::unique_ptr<DnnEngine>> engines_;
  DnnRunStop* stop_ = nullptr;
};

}  // namespace plloquen2
