#pragma once

// The synthesizer stack with its label maker: turns analysed text into the
// voice's label layout before handing the label to the chain.

#include <cstdint>
#include <functional>

#include "foundation/structured_text/structured_text.h"
#include "label/loquen_label_maker.h"
#include "voice/synthesizer/exclusive_synthesizer.h"

namespace plloquen2 {

class LoquenSynthesizer : public ExclusiveSynthesizer {
 public:
  LoquenSynthesizer() = default;
  ~LoquenSynthesizer() override;

  // Resets the label maker, then empties the chain.
  StatusCode Finalize() override;
  // The label is made without the mutex (a running asynchronous synthesis
  // goes on meanwhile); the label maker's own failure is returned, its
  // exceptions are not caught. 5 when no voice set the label layout.
  // textRead is called once the text has been read (see
  // LoquenLabelMaker::Make); a text refused for its length is not read.
  StatusCode SetLabel(const StructuredText& text, int32_t language, const std::function<void()>& textRead = nullptr);
  using ExclusiveSynthesizer::SetLabel;

 private:
  LoquenLabelMaker labelMaker_;
};

}  // namespace plloquen2
