#pragma once
// Ownership and name registries of the stages of one synthesis pipeline.
//
// Every stage a builder creates is owned here (the stage list), every cache
// as well (the cache list); the other lists and the name maps only point into
// them. Background objects (caches and prefetchers with fill tasks) are
// stopped last-registered first, so a downstream stage stops before the
// stages it reads from. Seven release levels group the cache releasers from
// the label side (level 1) to the waveform side (level 7); releasing level k
// releases k to 7.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "synthesis/stages/parameter_changer_set.h"
#include "synthesis/stages/parameter_overwriter.h"
#include "synthesis/stages/parameter_prefetcher.h"
#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

class DnnStageRegistry {
 public:
  using Stage = IRandomAccessParameter<double>;
  using Cache = IParameterCache<double>;
  using Overwriter = ParameterOverwriter<double>;
  using ChangerSet = ParameterChangerSet<double>;
  using Prefetcher = ParameterPrefetcher<double>;

  static constexpr int kLevelCount = 7;

  DnnStageRegistry() = default;
  ~DnnStageRegistry() { Clear(); }
  DnnStageRegistry(const DnnStageRegistry&) = delete;
  DnnStageRegistry& operator=(const DnnStageRegistry&) = delete;

  // Appends the stage to the stage list and returns it (null stays null).
  template <typename S>
  S* AddStage(std::unique_ptr<S> stage) {
    S* raw = stage.get();
    if (raw != nullptr) stages_.push_back(std::move(stage));
    return raw;
  }
  // Deletes a stage that was appended last (a registration that failed right
  // after its creation). False when the stage is not the last one.
  bool DeleteLastStage(const Stage* stage);
  // Appends the cache to the cache list and returns it.
  template <typename C>
  C* AddCache(std::unique_ptr<C> cache) {
    C* raw = cache.get();
    if (raw != nullptr) caches_.push_back(std::move(cache));
    return raw;
  }

  void AddGenerator(IAsyncGenerator* generator);
  // level 1..7; anything else throws std::out_of_range.
  void AddToLevel(int level, IParameterCacheReleaser* releaser);

  // Name maps. No insertion replaces an entry.
  bool AddStream(const std::string& name, Stage* stage);
  bool HasStream(const std::string& name) const { return streams_.count(name) != 0; }
  Stage* FindStream(const std::string& name) const;
  bool AddCacheName(const std::string& name, Cache* cache);
  Cache* FindParameterCache(const std::string& name) const;
  bool AddOverwriter(const std::string& name, Overwriter* overwriter);
  Overwriter* FindOverwriter(const std::string& name) const;
  // A null changer throws std::invalid_argument "ParameterChangerSet::PushBack()
  // NULL pointer."; a changer under a present name joins that set.
  bool AddGlobalParameterChanger(const std::string& name, IParameterChanger<double>* changer);
  bool AddVocoderParameterChanger(const std::string& name, IParameterChanger<double>* changer);
  ChangerSet* FindGlobalParameterChanger(const std::string& name);
  ChangerSet* FindVocoderParameterChanger(const std::string& name);

  void SetLastPrefetcher(Prefetcher* prefetcher) { lastPrefetcher_ = prefetcher; }
  Prefetcher* GetLastPrefetcher() const { return lastPrefetcher_; }

  // Stops every background object, the last registered first.
  void Stop();
  // Cancels the queued work of every background object, the last registered
  // first, without waiting for running work.
  void Cancel();
  // Releases every member of levels level..7 in list order; after each level
  // k, afterLevel(k) runs when given (the timing generator's own caches hang
  // there). A level outside 1..7 releases nothing.
  void Release(int level, const std::function<void(int)>& afterLevel = {});
  // Stops, then deletes the stages and then the caches, last created first,
  // and empties every list and map.
  void Clear();

  size_t GetStageCount() const { return stages_.size(); }
  size_t GetCacheCount() const { return caches_.size(); }
  size_t GetGeneratorCount() const { return generators_.size(); }
  size_t GetLevelSize(int level) const;
  const std::vector<IParameterCacheReleaser*>& GetLevel(int level) const;

 private:
  static bool AddChanger(std::map<std::string, ChangerSet>& map, const std::string& name,
                         IParameterChanger<double>* changer);

  std::vector<std::unique_ptr<Stage>> stages_;
  std::vector<std::unique_ptr<IParameterCacheReleaser>> caches_;
  std::vector<IAsyncGenerator*> generators_;
  std::array<std::vector<IParameterCacheReleaser*>, kLevelCount> levels_;
  std::map<std::string, Stage*> streams_;
  std::map<std::string, Cache*> cacheNames_;
  std::map<std::string, Overwriter*> overwriters_;
  std::map<std::string, ChangerSet> globalChangers_;
  std::map<std::string, ChangerSet> vocoderChangers_;
  Prefetcher* lastPrefetcher_ = nullptr;
};

}  // namespace plloquen2
