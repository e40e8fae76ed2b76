#pragma once

// The table of a voice's networks, keyed by (model type, language id), with
// the label compilers that build their inputs, and the back ends that fill
// it: networks carried in the voice stream (onnxruntime) or exported by a
// native library shipped with the voice.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/language/language.h"
#include "foundation/status/status_code.h"
#include "voice/dnn/dnn_model.h"
#include "voice/dnn/dnn_model_type.h"

namespace plloquen2 {

class IDnnManager {
 public:
  using IProcessor = IDnnProcessor;

  virtual ~IDnnManager() = default;
  virtual void Clear() = 0;
  // Exact key; else, for a language other than 0, the entry of language 0.
  virtual const DnnModel* GetModel(int32_t type, int32_t language) const = 0;
  virtual DnnModel* GetModel(int32_t type, int32_t language) = 0;
  virtual const IDnnLabelCompiler* GetLabelCompiler(int32_t type, int32_t language) const = 0;
};

class IDnnModuleLoader {
 public:
  virtual ~IDnnModuleLoader() = default;
  virtual void Finalize() = 0;
  // A compiler loaded from the next question block, or null.
  virtual IDnnLabelCompiler* CreateLabelCompiler() = 0;
  virtual IDnnProcessor* CreateProcessor(int32_t type, int32_t language) = 0;
};

class DnnModuleManager : public IDnnManager {
 public:
  class Module {
   public:
    virtual ~Module() = default;
    DnnModel* model = nullptr;
    const IDnnLabelCompiler* compiler = nullptr;
  };

  DnnModuleManager() = default;
  ~DnnModuleManager() override { Clear(); }
  DnnModuleManager(const DnnModuleManager&) = delete;
  DnnModuleManager& operator=(const DnnModuleManager&) = delete;

  // Builds the whole table, reading the blocks in the order of the requests:
  // 5 when a compiler cannot be made or a key repeats, 2 for an unreadable
  // USE_DURNN_QUESTION or a network whose dimensions cannot run it (a zero
  // width or segment length). Exceptions of the block readers pass on. The table
  // is cleared on every failure. The back end may prepare a network beside
  // the reading of the next blocks; Load waits for all of them, and a
  // network that failed fails the load as if its own block had failed.
  // With waitForNetworks false, a Load that succeeds may leave networks in
  // preparation: FinishLoading then waits for them.
  StatusCode Load(StatusCode& status, const Configuration& settings, IDnnModuleLoader& loader,
                  const std::vector<Language>& languages, bool waitForNetworks = true);
  // Waits for every network still in preparation; throws the first failure
  // (in the order of the blocks).
  void FinishLoading();
  void Clear() override;
  const DnnModel* GetModel(int32_t type, int32_t language) const override;
  DnnModel* GetModel(int32_t type, int32_t language) override;
  const IDnnLabelCompiler* GetLabelCompiler(int32_t type, int32_t language) const override;
  bool HasDurationModel() const { return hasDuration_; }

 private:
  const Module* Find(int32_t type, int32_t language) const;
  StatusCode LoadModules(const Configuration& settings, IDnnModuleLoader& loader,
                         const std::vector<Language>& languages);
  IDnnLabelCompiler* AddLabelCompiler(IDnnModuleLoader& loader);
  DnnModel* AddModel(const Configuration& settings, int32_t type, int32_t language, IDnnModuleLoader& loader,
                     bool segmentable);
  bool Register(int32_t type, int32_t language, DnnModel* model, const IDnnLabelCompiler* compiler);

  bool hasDuration_ = false;
  bool unusableModel_ = false;
  std::vector<std::unique_ptr<IDnnLabelCompiler>> compilers_;
  std::vector<std::unique_ptr<IDnnProcessor>> processors_;
  std::vector<std::unique_ptr<DnnModel>> models_;
  std::map<std::pair<int32_t, int32_t>, Module> modules_;
};

}  // namespace plloquen2
