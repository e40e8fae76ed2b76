/*
 * Holds the stages and caches of a synthesis chain, together with raw pointers into them that are
 * looked up by name or by release level. Stages are expected in upstream-to-downstream order,
 * because stopping and teardown walk backwards through what was registered. Stream, cache and
 * overwriter names keep their first entry, while changers added under one name are gathered in a
 * set. Release empties caches and keeps the chain; Clear takes the whole chain apart.
 */
#include "voice/dnn_synthesizer/dnn_stage_registry.h"

#include <stdexcept>

namespace plloquen2 {

// Removes a stage only if it is the newest one, so a stage that later ones may read from cannot be
// pulled out beneath them. Otherwise nothing changes and the result is false.
bool DnnStageRegistry::DeleteLastStage(const Stage* stage) {
  if (stage == nullptr || stages_.empty() || stages_.back().get() != stage) return false;
  stages_.pop_back();
  return true;
}

void DnnStageRegistry::AddGenerator(IAsyncGenerator* generator) {
  if (generator != nullptr) generators_.push_back(generator);
}

// Levels count from 1, so level 1 is stored at index 0. A bad level throws even when the releaser
// is null.
void DnnStageRegistry::AddToLevel(int level, IParameterCacheReleaser* releaser) {
  if (level < 1 || level > kLevelCount) throw std::out_of_range("DnnStageRegistry::AddToLevel() Invalid cache level.");
  if (releaser != nullptr) levels_[static_cast<size_t>(level - 1)].push_back(releaser);
}

// A taken name keeps its old stage and gives false. A null stage can be stored, and FindStream
// then answers as if the name were absent.
bool DnnStageRegistry::AddStream(const std::string& name, Stage* stage) {
  return streams_.emplace(name, stage).second;
}

DnnStageRegistry::Stage* DnnStageRegistry::FindStream(const std::string& name) const {
  const auto it = streams_.find(name);
  return it == streams_.end() ? nullptr : it->second;
}

bool DnnStageRegistry::AddCacheName(const std::string& name, Cache* cache) {
  return cacheNames_.emplace(name, cache).second;
}

DnnStageRegistry::Cache* DnnStageRegistry::FindParameterCache(const std::string& name) const {
  const auto it = cacheNames_.find(name);
  return it == cacheNames_.end() ? nullptr : it->second;
}

bool DnnStageRegistry::AddOverwriter(const std::string& name, Overwriter* overwriter) {
  return overwriters_.emplace(name, overwriter).second;
}

DnnStageRegistry::Overwriter* DnnStageRegistry::FindOverwriter(const std::string& name) const {
  const auto it = overwriters_.find(name);
  return it == overwriters_.end() ? nullptr : it->second;
}

bool DnnStageRegistry::AddChanger(std::map<std::string, ChangerSet>& map, const std::string& name,
                                  IParameterChanger<double>* changer) {
  // Checked before map[name], which would otherwise leave an empty set behind for the name.
  if (changer == nullptr) throw std::invalid_argument("ParameterChangerSet::PushBack() NULL pointer.");
  map[name].PushBack(changer);
  return true;
}

bool DnnStageRegistry::AddGlobalParameterChanger(const std::string& name, IParameterChanger<double>* changer) {
  return AddChanger(globalChangers_, name, changer);
}

bool DnnStageRegistry::AddVocoderParameterChanger(const std::string& name, IParameterChanger<double>* changer) {
  return AddChanger(vocoderChangers_, name, changer);
}

DnnStageRegistry::ChangerSet* DnnStageRegistry::FindGlobalParameterChanger(const std::string& name) {
  const auto it = globalChangers_.find(name);
  return it == globalChangers_.end() ? nullptr : &it->second;
}

DnnStageRegistry::ChangerSet* DnnStageRegistry::FindVocoderParameterChanger(const std::string& name) {
  const auto it = vocoderChangers_.find(name);
  return it == vocoderChangers_.end() ? nullptr : &it->second;
}

// Generators registered last stop first, so a consumer ends before the producers it draws on.
void DnnStageRegistry::Stop() {
  for (auto it = generators_.rbegin(); it != generators_.rend(); ++it) (*it)->Stop();
}

void DnnStageRegistry::Cancel() {
  for (auto it = generators_.rbegin(); it != generators_.rend(); ++it) (*it)->Cancel();
}

// Releases the given level and all higher ones in ascending order, since later caches are built
// from earlier ones. The callback runs after each level, and a level out of range is ignored.
void DnnStageRegistry::Release(int level, const std::function<void(int)>& afterLevel) {
  if (level < 1 || level > kLevelCount) return;
  for (int k = level; k <= kLevelCount; ++k) {
    for (IParameterCacheReleaser* releaser : levels_[static_cast<size_t>(k - 1)]) releaser->ReleaseCache();
    if (afterLevel) afterLevel(k);
  }
}

void DnnStageRegistry::Clear() {
  // Nothing may run a fill task while its stages are deleted.
  Stop();
  for (auto& level : levels_) level.clear();
  globalChangers_.clear();
  vocoderChangers_.clear();
  overwriters_.clear();
  streams_.clear();
  // Stages are then popped from the back, so each goes before the older ones it was built on, and
  // the caches follow only when no stage is left to read them.
  lastPrefetcher_ = nullptr;
  while (!stages_.empty()) stages_.pop_back();
  generators_.clear();
  while (!caches_.empty()) caches_.pop_back();
  cacheNames_.clear();
}

size_t DnnStageRegistry::GetLevelSize(int level) const { return GetLevel(level).size(); }

const std::vector<IParameterCacheReleaser*>& DnnStageRegistry::GetLevel(int level) const {
  if (level < 1 || level > kLevelCount) throw std::out_of_range("DnnStageRegistry::GetLevel() Invalid cache level.");
  return levels_[static_cast<size_t>(level - 1)];
}

}  // namespace plloquen2
