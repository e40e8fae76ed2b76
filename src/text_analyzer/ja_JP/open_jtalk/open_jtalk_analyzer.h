#pragma once

// The NJD steps of the Japanese analysis: the morphological feature lines
// become the sentence's NJD node list, tied to the explicit words they came
// from; the rule passes run with the accent-phrase and accent-type CRF
// models; the words' user attributes (part of speech, pronunciation,
// accent, high/low marks) are applied to the nodes; and one record per
// accent phrase is built for the transfer into the words.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"
#include "foundation/structured_text/structured_text.h"
#include "math/crfpp/crf_classifier.h"
#include "text_analyzer/ja_JP/njd/njd.h"

namespace plloquen2 {

class OpenJTalkAnalyzer {
 public:
  struct NodeInfo {
    NJDNode* firstNode = nullptr;        // its acc is the phrase's accent
    std::vector<int64_t> byteLengths;    // per node, end - begin
    std::vector<int64_t> moraCounts;     // per node; 0 without pronunciation
    int64_t moraTotal = 0;
    std::string accentPattern;           // one h or l per mora
    std::string userPattern;             // the words' h/l where given
  };

  OpenJTalkAnalyzer() = default;
  virtual ~OpenJTalkAnalyzer() = default;
  OpenJTalkAnalyzer(const OpenJTalkAnalyzer&) = delete;
  OpenJTalkAnalyzer& operator=(const OpenJTalkAnalyzer&) = delete;

  // The lists, then both models; false at the first failure.
  bool Load(const Configuration& configuration, IInputStream& accentPhraseModel, IInputStream& accentTypeModel);
  bool LoadWithoutAccentTypeModel(const Configuration& configuration, IInputStream& accentPhraseModel);
  void Clear();

  // The road after the constrained morphological analysis.
  bool AnalyzeFeatureLines(StructuredText& text, const std::vector<std::string>& lines);
  // Whether the lines of an unconstrained analysis fit the words; when they
  // do, the analysis is finished on them and *used is set. False only for a
  // null flag or a failure after the flag was set.
  bool TryUnconstrainedResult(StructuredText& text, const std::vector<std::string>& lines, bool* used);

  NJD& GetNJD() { return njd_; }
  const std::vector<NodeInfo>& GetNodeInfos() const { return records_; }
  // Frees the node list and the records of the last text (they grow with
  // the text); the models stay loaded.
  void ReleaseText();

 private:
  bool LoadLists(const Configuration& configuration);
  bool RunAccentPasses(StructuredText& text);
  bool ApplyWordAttributes(StructuredText& text);
  bool BuildRecords(StructuredText& text);
  bool AssignWordIndices(const StructuredText& text);

  CrfClassifier accentPhraseModel_;
  CrfClassifier accentTypeModel_;
  NJD njd_;
  std::vector<NodeInfo> records_;
  std::vector<std::string> posList_;
  std::vector<std::string> posGroup1List_;
  std::vector<std::string> posGroup2List_;
  std::vector<std::string> posGroup3List_;
  std::vector<std::string> shortPausePronList_;
  std::vector<std::string> moraList_;
  std::vector<std::string> markPronList_;
};

}  // namespace plloquen2
