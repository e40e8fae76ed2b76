#include "label/label_writer.h"

#include <stdexcept>

#include "label/label_templates.h"

namespace plloquen2 {

CategoryLabelWriter::CategoryLabelWriter(const char* labelTemplate, std::vector<Category> categories,
                                         std::string defaultValue)
    : template_(labelTemplate), default_(std::move(defaultValue)) {
  const std::string_view text(labelTemplate);
  size_t start = 0;
  for (size_t star = text.find('*'); star != std::string_view::npos; star = text.find('*', start)) {
    pieces_.push_back(text.substr(start, star - start));
    start = star + 1;
  }
  pieces_.push_back(text.substr(start));
  for (int i = 0; i < 128; ++i) {
    offsets_[i] = -1;
    counts_[i] = 0;
    keptCategories_[i] = true;
  }
  int offset = 0;
  for (const Category& category : categories) {
    offsets_[static_cast<unsigned char>(category.letter) & 127] = offset;
    counts_[static_cast<unsigned char>(category.letter) & 127] = category.count;
    offset += category.count;
  }
  if (static_cast<size_t>(offset) + 1 != pieces_.size()) {
    throw std::logic_error("CategoryLabelWriter::CategoryLabelWriter() Categories do not cover the template.");
  }
  fields_.assign(static_cast<size_t>(offset), default_);
  stamps_.assign(fields_.size(), 0);
  texts_.resize(fields_.size());
}

void CategoryLabelWriter::KeepOnly(const std::vector<bool>& kept) {
  kept_.clear();
  keptFields_.clear();
  if (!kept.empty()) {
    kept_.assign(fields_.size(), 0);
    for (size_t i = 0; i < fields_.size() && i < kept.size(); ++i) {
      if (!kept[i]) continue;
      kept_[i] = 1;
      keptFields_.push_back(i);
    }
  }
  for (int letter = 0; letter < 128; ++letter) {
    keptCategories_[letter] = false;
    for (int i = 0; i < counts_[letter] && !kept_.empty(); ++i) {
      keptCategories_[letter] = keptCategories_[letter] || kept_[static_cast<size_t>(offsets_[letter] + i)] != 0;
    }
  }
  Reset();
}

void CategoryLabelWriter::Reset() {
  if (++generation_ == 0) {
    // After 2^32 resets the stamps start again.
    stamps_.assign(stamps_.size(), 0);
    generation_ = 1;
  }
}

size_t CategoryLabelWriter::Offset(char category, int index, const char* operation) const {
  const unsigned char letter = static_cast<unsigned char>(category);
  if (letter >= 128 || offsets_[letter] < 0 || index < 1 || index > counts_[letter]) {
    throw std::out_of_range(std::string("CategoryLabelWriter::") + operation + "() Index is out of range.");
  }
  return static_cast<size_t>(offsets_[letter] + index - 1);
}

void CategoryLabelWriter::Set(char category, int index, std::string_view text) {
  const size_t offset = Offset(category, index, "Set");
  if (!kept_.empty() && kept_[offset] == 0) return;
  fields_[offset].assign(text);
  stamps_[offset] = generation_;
}

bool CategoryLabelWriter::Keeps(char category, int index) const {
  if (kept_.empty()) return true;
  const unsigned char letter = static_cast<unsigned char>(category);
  if (letter >= 128 || offsets_[letter] < 0 || index < 1 || index > counts_[letter]) return true;
  return kept_[static_cast<size_t>(offsets_[letter] + index - 1)] != 0;
}

bool CategoryLabelWriter::KeepsCategory(char category) const {
  const unsigned char letter = static_cast<unsigned char>(category);
  return kept_.empty() || letter >= 128 || offsets_[letter] < 0 || keptCategories_[letter];
}

std::string_view CategoryLabelWriter::Get(char category, int index) const {
  return Field(Offset(category, index, "Get"));
}

void CategoryLabelWriter::Write(FixedLengthStringList& fields) const {
  if (!kept_.empty()) {
    fields.Reset(fields_.size());
    size_t bytes = 0;
    for (size_t i : keptFields_) bytes += Field(i).size();
    fields.Reserve(bytes);
    for (size_t i : keptFields_) fields.Set(i, Field(i));
    return;
  }
  // The views are the writer's scratch: one writer is used by one thread.
  for (size_t i = 0; i < fields_.size(); ++i) texts_[i] = Field(i);
  fields.Assign(texts_.data(), texts_.size());
}

std::string CategoryLabelWriter::GetText() const {
  std::string text(pieces_[0]);
  for (size_t i = 0; i < fields_.size(); ++i) {
    text += Field(i);
    text += pieces_[i + 1];
  }
  return text;
}

HtsEnglishLabelWriter::HtsEnglishLabelWriter()
    : CategoryLabelWriter(kHtsEnglishLabelTemplate,
                          {{'p', 7}, {'a', 3}, {'b', 16}, {'c', 3}, {'d', 2}, {'e', 8}, {'f', 2}, {'g', 2},
                           {'h', 5}, {'i', 2}, {'j', 3}},
                          "xx") {}

HtsJapaneseLabelWriter::HtsJapaneseLabelWriter()
    : CategoryLabelWriter(kHtsJapaneseLabelTemplate,
                          {{'p', 5}, {'a', 3}, {'b', 3}, {'c', 3}, {'d', 3}, {'e', 5}, {'f', 8}, {'g', 5},
                           {'h', 2}, {'i', 8}, {'j', 2}, {'k', 3}},
                          "xx") {}

JapaneseLoquenLabelWriter::JapaneseLoquenLabelWriter()
    : CategoryLabelWriter(kLoquenJapaneseLabelTemplate,
                          {{'p', 18}, {'s', 39}, {'w', 32}, {'l', 17}, {'a', 14}, {'u', 19}, {'r', 5}}, "xx") {}

}  // namespace plloquen2
