#pragma once

// The reader of the other speech product's project files (".rdx") and
// track files (".rdxt"), one XML grammar for both. Load turns a document
// into a master volume and a list of groups; a speech group holds its
// units as PLLoquenData records (text, decoded analysis, global settings in
// this program's units, style weights, per-phoneme values), an audio group
// the placement of its files. The project is never touched here; the
// importer reads the model.
//
// Written in the engine's manner (PascalCase, a thin owner of an
// implementation object, StatusCode numbers: 0 success, 4 out of range, 5
// invalid input). The reader uses the engine's XML reader, which refuses
// documents that are not well formed, nest deeper than 256 or exceed
// 256 MiB, and expands no entities.
//
// Elements are found from a start element: the element itself when its
// name is the wanted one, else the first of that name in a pre-order walk
// of its descendants. Of "Groups", "Units", "Direction" and "Phonemes"
// only the direct children "Group", "Unit", "Component", "Phoneme" are
// read. Numbers read as the C locale's strtod, times as "h:m:s"
// (ParseTime); a number or time that is not empty and holds no number, or
// is out of range, fails the whole Load with 5.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "rdx_reader/pl_loquen_data.h"

namespace plsynthesisdata {

enum GroupCategory : int {
  GROUP_OTHER = 0,
  GROUP_SINGING = 1,  // "CantelSong"
  GROUP_SPEECH = 2,   // "TextVocal"
  GROUP_AUDIO = 3,    // "OuterAudio"
};

// A sentence of a speech group: its start in seconds from the start of the
// project and its record, owned by the manager.
struct SpeechUnit {
  double start = 0.0;
  PLLoquenData* data = nullptr;
};

// An audio file of an audio group.
struct AudioUnit {
  double start = 0.0;
  std::string filePath;
};

// The copy of a group's track settings that callers get.
struct GroupInformation {
  std::string name;
  double volume = 0.0;
  double pan = 0.0;
  bool solo = false;
  bool muted = false;
};

class PLSynthesisDataManagerImpl;

class PLSynthesisDataManager {
 public:
  PLSynthesisDataManager();
  ~PLSynthesisDataManager();
  PLSynthesisDataManager(const PLSynthesisDataManager&) = delete;
  PLSynthesisDataManager& operator=(const PLSynthesisDataManager&) = delete;

  // Drops the previous groups and records (the master volume stays), then
  // reads one document from the stream: 0, or 5 when it cannot be read. A
  // failed Load may leave the groups read before the failure; callers
  // discard the manager.
  int Load(std::istream& stream);

  double GetMasterVolume() const;
  size_t GetNumberOfGroups() const;
  // GROUP_OTHER for an index out of range.
  GroupCategory GetGroupCategory(size_t index) const;
  // 0, or 4 when the index is out of range.
  int GetGroupInformation(size_t index, GroupInformation& information) const;
  // 0, 4 out of range, 5 when the group is not a speech group. The records
  // stay usable until the next Load or the manager's destruction.
  int GetSpeechUnits(size_t index, std::vector<SpeechUnit>& units) const;

 private:
  std::unique_ptr<PLSynthesisDataManagerImpl> impl_;
};

}  // namespace plsynthesisdata
