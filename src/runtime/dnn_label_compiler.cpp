#include "runtime/dnn_label_compiler.h"

#include <algorithm>
#include <optional>

#include "foundation/status/exceptions.h"
#include "foundation/stream/size_restricted_input_stream.h"
#include "foundation/stream/stream_io.h"
#include "foundation/text/number_text.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2 {
namespace {

constexpr size_t kReadChunk = 64 * 1024;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Position of the first "%d" when it is a number slot, else npos.
size_t FindNumberSlot(const std::string& braces) {
  const size_t slot = braces.find("%d");
  if (slot == std::string::npos) return slot;
  if (slot >= 1 && braces[slot - 1] == '%') {
    if (slot >= 2 && braces[slot - 2] == '%') return slot;  // "%%" then a slot
    return std::string::npos;                              // "%%d": an escaped "%d"
  }
  return slot;
}

// Each run of "%" not followed by "d" shrinks to one; "%%d" stays.
std::string Unescape(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%' && !(i + 2 < text.size() && text[i + 2] == 'd')) {
      continue;  // drop this one; the kept "%" is looked at again
    }
    result += text[i];
  }
  return result;
}

struct ParsedLine {
  std::string name;
  std::string braces;
  std::optional<std::string> min, max, clipMin, clipMax;
};

bool ParseLine(const std::string& line, ParsedLine& parsed) {
  size_t i = 0;
  while (i < line.size() && !IsWhiteSpace(line[i])) ++i;
  parsed.name = line.substr(0, i);
  while (true) {
    while (i < line.size() && IsWhiteSpace(line[i])) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;
    if (line[i] == '{') {
      const size_t close = line.find('}', i + 1);
      if (close == std::string::npos) return false;
      parsed.braces = line.substr(i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < line.size() && !IsWhiteSpace(line[end])) ++end;
    const std::string token = line.substr(i, end - i);
    i = end;
    const std::pair<const char*, std::optional<std::string>*> keys[] = {
        {"MIN=", &parsed.min}, {"MAX=", &parsed.max}, {"CLIP_MIN=", &parsed.clipMin}, {"CLIP_MAX=", &parsed.clipMax}};
    bool known = false;
    for (const auto& [key, field] : keys) {
      if (StartsWith(token, key)) {
        *field = token.substr(std::string_view(key).size());
        known = true;
        break;
      }
    }
    if (!known) return false;
  }
  return true;
}

bool NonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

double ValueOf(const std::optional<std::string>& value, double fallback) {
  return NonEmpty(value) ? ParseDouble(*value) : fallback;
}

}  // namespace

void DnnLabelCompiler::Clear() {
  kinds_.clear();
  table_.Clear();
  indices_.clear();
  positionCompilers_.clear();
  contextCompilers_.clear();
  fieldIndex_.clear();
  indexedQuestions_.clear();
  otherQuestions_.clear();
}

StatusCode DnnLabelCompiler::Load(IInputStream& stream) {
  Clear();
  const uint64_t size = ReadValue<uint64_t>(stream);
  if (size == 0) return StatusCode::SUCCESS;
  // The text grows with the bytes that arrive, so a damaged count cannot
  // make us allocate more than the stream holds.
  SizeRestrictedInputStream block(stream, size);
  std::string text;
  while (text.size() < size) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kReadChunk, size - text.size()));
    const size_t before = text.size();
    text.resize(before + want);
    const size_t got = block.Read(text.data() + before, want);
    text.resize(before + got);
    if (got == 0) throw StreamException("DnnLabelCompiler::Load() Question text is truncated.");
  }
  return LoadText(text);
}

StatusCode DnnLabelCompiler::LoadText(const std::string& text) {
  Clear();
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || line[first] == '#') continue;
    // A question line begins in the first column; a line indented otherwise
    // is refused rather than guessed at.
    if (first != 0) return StatusCode::IO_ERROR;
    if (!AddLine(line)) {
      // Keep kinds and indices parallel, so a compile after a failed load
      // never looks past the question objects.
      kinds_.resize(indices_.size());
      BuildFieldIndex();
      return StatusCode::IO_ERROR;
    }
  }
  BuildFieldIndex();
  return StatusCode::SUCCESS;
}

void DnnLabelCompiler::BuildFieldIndex() {
  fieldIndex_.clear();
  indexedQuestions_.clear();
  otherQuestions_.clear();
  const LabelPatternPool& pool = table_.GetPool();
  for (size_t q = 0; q < kinds_.size(); ++q) {
    if (kinds_[q] == DNN_QUESTION_RESERVED) continue;
    if (kinds_[q] != DNN_QUESTION_PATTERN || indices_[q] < 0) {
      otherQuestions_.push_back(static_cast<uint32_t>(q));
      continue;
    }
    const std::vector<int>& patterns = table_.GetQuestion(static_cast<size_t>(indices_[q])).GetIndices();
    bool simple = !patterns.empty();
    for (size_t p = 0; p < patterns.size() && simple; ++p) {
      const LabelPattern* pattern = pool.GetPattern(patterns[p]);
      simple = pattern != nullptr && pattern->GetConditionCount() == 1 && !pattern->GetConditions()[0].wildcard;
    }
    if (!simple) {
      otherQuestions_.push_back(static_cast<uint32_t>(q));
      continue;
    }
    for (int index : patterns) {
      const LabelPattern::Condition& condition = pool.GetPattern(index)->GetConditions()[0];
      auto field = std::find_if(fieldIndex_.begin(), fieldIndex_.end(),
                                [&](const FieldIndex& f) { return f.field == condition.index; });
      if (field == fieldIndex_.end()) {
        fieldIndex_.emplace_back();
        fieldIndex_.back().field = condition.index;
        field = fieldIndex_.end() - 1;
      }
      std::vector<uint32_t>& questions = field->questions[condition.text];
      if (questions.empty() || questions.back() != q) questions.push_back(static_cast<uint32_t>(q));
    }
    indexedQuestions_.push_back(static_cast<uint32_t>(q));
  }
}

std::vector<bool> DnnLabelCompiler::GetFieldsRead() const {
  std::vector<bool> read(analyzer_.GetFieldCount(), false);
  const LabelPatternPool& pool = table_.GetPool();
  for (size_t q = 0; q < kinds_.size(); ++q) {
    switch (kinds_[q]) {
      case DNN_QUESTION_RESERVED: break;
      case DNN_QUESTION_PATTERN:
        if (indices_[q] < 0) break;
        for (int index : table_.GetQuestion(static_cast<size_t>(indices_[q])).GetIndices()) {
          const LabelPattern* pattern = pool.GetPattern(index);
          if (pattern == nullptr) continue;
          for (const LabelPattern::Condition& condition : pattern->GetConditions()) {
            if (condition.index < read.size()) read[condition.index] = true;
          }
        }
        break;
      default: contextCompilers_[static_cast<size_t>(indices_[q])]->MarkFieldsRead(read); break;
    }
  }
  return read;
}

bool DnnLabelCompiler::AddLine(const std::string& line) {
  ParsedLine parsed;
  if (!ParseLine(line, parsed) || parsed.name.empty()) return false;
  const size_t slot = FindNumberSlot(parsed.braces);
  const bool hasRange = NonEmpty(parsed.min) && NonEmpty(parsed.max);
  if (parsed.braces.empty() || slot != std::string::npos) {
    if (!hasRange) return false;
  } else if (NonEmpty(parsed.min) || NonEmpty(parsed.max)) {
    return false;
  }
  QuestionRange range;
  range.min = ValueOf(parsed.min, 0.0);
  range.max = ValueOf(parsed.max, 0.0);
  range.clipMin = ValueOf(parsed.clipMin, range.min);
  range.clipMax = ValueOf(parsed.clipMax, range.max);
  const std::string& name = parsed.name;

  uint8_t kind = 0;
  int index = 0;
  if (parsed.braces.empty()) {
    kind = DNN_QUESTION_RESERVED;
  } else {
    const char* scales[] = {"L-Note_Abs_Scale<=", "C-Note_Abs_Scale<=", "R-Note_Abs_Scale<="};
    const char* intervals[] = {"C-Note_Prev_Delta_Abs_Scale<=", "C-Note_Next_Delta_Abs_Scale<="};
    for (int i = 0; i < 3 && !kind; ++i) {
      if (StartsWith(name, scales[i])) {
        if (!StartsWith(std::string_view(name).substr(std::string_view(scales[i]).size()), "C0")) return true;
        kind = DNN_QUESTION_NOTE_SCALE;
        index = i;
      }
    }
    if (!kind && StartsWith(name, "C-Note_Dynamic<=")) {
      if (!StartsWith(std::string_view(name).substr(16), "p4")) return true;
      kind = DNN_QUESTION_NOTE_DYNAMICS;
    }
    for (int i = 0; i < 2 && !kind; ++i) {
      if (StartsWith(name, intervals[i])) {
        if (!StartsWith(std::string_view(name).substr(std::string_view(intervals[i]).size()), "-19")) return true;
        kind = DNN_QUESTION_NOTE_INTERVAL;
        index = i;
      }
    }
    if (!kind && (StartsWith(name, "C-ja_JP_H") || StartsWith(name, "C-ja_JP_L"))) kind = DNN_QUESTION_HIGH_LOW;
    if (!kind) kind = slot != std::string::npos ? DNN_QUESTION_INTEGER : DNN_QUESTION_PATTERN;
  }
  kinds_.push_back(kind);
  const std::string braces = Unescape(parsed.braces);

  auto extractor = [&](std::string_view left, std::string_view right, LabelContextExtractor& out) {
    out = LabelContextExtractor(analyzer_, left, right);
    return out.IsValid();
  };
  switch (kind) {
    case DNN_QUESTION_RESERVED: {
      for (int r = 0; r < ReservedQuestion::kCount; ++r) {
        const std::string_view reserved = ReservedQuestion::kNames[r];
        if (!StartsWith(name, reserved)) continue;
        std::string parameter;
        if (r == 9 || r == 10) {
          if (name.size() < reserved.size() + 2) return false;
          parameter = name.substr(reserved.size(), name.size() - reserved.size() - 1);
        }
        indices_.push_back(static_cast<int32_t>(positionCompilers_.size()));
        positionCompilers_.push_back(std::make_unique<ReservedQuestion>(static_cast<uint8_t>(r), range, parameter));
        return true;
      }
      return false;
    }
    case DNN_QUESTION_PATTERN: {
      const int question = table_.AddQuestion(braces + "}");
      if (question < 0) return false;
      indices_.push_back(question);
      return true;
    }
    case DNN_QUESTION_INTEGER: {
      const size_t at = braces.find("%d");
      std::string left;
      bool taken = false;
      for (size_t i = 0; i < at; ++i) {
        if (braces[i] == '*') {
          if (taken) return false;
          continue;
        }
        taken = true;
        left += braces[i];
      }
      const size_t rightBegin = at + 2;
      const size_t star = braces.find('*', rightBegin);
      const std::string right = braces.substr(rightBegin, star == std::string::npos ? std::string::npos : star - rightBegin);
      LabelContextExtractor field;
      if (!extractor(left, right, field)) return false;
      indices_.push_back(static_cast<int32_t>(contextCompilers_.size()));
      contextCompilers_.push_back(std::make_unique<IntQuestion>(field, range));
      return true;
    }
    case DNN_QUESTION_NOTE_SCALE:
    case DNN_QUESTION_NOTE_INTERVAL:
    case DNN_QUESTION_NOTE_DYNAMICS: {
      static const char* const kScale[3][2] = {{"/D:", "!"}, {"/E:", "]"}, {"/F:", "#"}};
      static const char* const kInterval[2][2] = {{"~", "+"}, {"+", "!"}};
      const char* const* pair = kind == DNN_QUESTION_NOTE_SCALE      ? kScale[index]
                                : kind == DNN_QUESTION_NOTE_INTERVAL ? kInterval[index]
                                                                     : nullptr;
      LabelContextExtractor field;
      if (!extractor(pair ? pair[0] : "-", pair ? pair[1] : "^", field)) return false;
      const auto table = kind == DNN_QUESTION_NOTE_SCALE      ? SpecialQuestion::NOTE_NAMES
                         : kind == DNN_QUESTION_NOTE_INTERVAL ? SpecialQuestion::NOTE_INTERVALS
                                                              : SpecialQuestion::DYNAMICS;
      indices_.push_back(static_cast<int32_t>(contextCompilers_.size()));
      contextCompilers_.push_back(std::make_unique<SpecialQuestion>(field, table));
      return true;
    }
    case DNN_QUESTION_HIGH_LOW: {
      LabelContextExtractor accent, position;
      if (!extractor("/A:", "+", accent) || !extractor("+", "+", position)) return false;
      indices_.push_back(static_cast<int32_t>(contextCompilers_.size()));
      contextCompilers_.push_back(std::make_unique<HLQuestion>(accent, position, name == "C-ja_JP_H"));
      return true;
    }
    default: return false;
  }
}

StatusCode DnnLabelCompiler::CompileContext(StatusCode& status, const FixedLengthStringList& fields, double* out,
                                            size_t begin, size_t end) const {
  const size_t last = std::min(kinds_.size(), end);
  if (begin >= last) return status = StatusCode::SUCCESS;
  const auto from = [begin](const std::vector<uint32_t>& questions) {
    return std::lower_bound(questions.begin(), questions.end(), begin);
  };
  for (auto q = from(otherQuestions_); q != otherQuestions_.end() && *q < last; ++q) {
    double* slot = out + (*q - begin);
    if (kinds_[*q] == DNN_QUESTION_PATTERN) {
      if (indices_[*q] < 0) return status = StatusCode::LOGIC_ERROR;
      *slot = table_.Match(indices_[*q], fields) ? 1.0 : 0.0;
    } else if (!contextCompilers_[static_cast<size_t>(indices_[*q])]->Compile(fields, slot)) {
      return status = StatusCode::LOGIC_ERROR;
    }
  }
  // The indexed questions: 0, then 1 where the field's text matches.
  for (auto q = from(indexedQuestions_); q != indexedQuestions_.end() && *q < last; ++q) out[*q - begin] = 0.0;
  for (const FieldIndex& index : fieldIndex_) {
    if (index.field >= fields.GetSize()) continue;
    const auto found = index.questions.find(fields.Get(index.field));
    if (found == index.questions.end()) continue;
    for (uint32_t q : found->second) {
      if (q >= begin && q < last) out[q - begin] = 1.0;
    }
  }
  return status = StatusCode::SUCCESS;
}

StatusCode DnnLabelCompiler::CompilePosition(StatusCode& status, const ITimingInfoGetter::TimingInfo& timing,
                                             double* out, size_t begin, size_t end) const {
  const size_t last = std::min(kinds_.size(), end);
  for (size_t q = begin; q < last; ++q) {
    if (kinds_[q] != DNN_QUESTION_RESERVED) continue;
    if (!positionCompilers_[static_cast<size_t>(indices_[q])]->Compile(timing, out + (q - begin))) {
      return status = StatusCode::LOGIC_ERROR;
    }
  }
  return status = StatusCode::SUCCESS;
}

StatusCode DnnLabelCompiler::Compile(StatusCode& status, const FixedLengthStringList& fields,
                                     const ITimingInfoGetter::TimingInfo& timing, double* out, size_t begin,
                                     size_t end) const {
  if (!CompileContext(status, fields, out, begin, end).IsSuccess()) return status;
  return CompilePosition(status, timing, out, begin, end);
}

}  // namespace plloquen2
