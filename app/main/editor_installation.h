#pragma once

namespace loquen {

// Sets the processor's editor factory: each editor it makes gets the makers
// of the panel libraries that are installed per editor (the per-sentence
// export). Called once on the message thread at start.
void installEditorFactory();

}  // namespace loquen
