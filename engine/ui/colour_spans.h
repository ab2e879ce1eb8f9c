#pragma once
// Coloured spans in label text: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" opens a span,
// "</color>" closes the latest; spans may nest. A tag that does not read as one is kept as
// plain text, and a span left open runs to the end.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/text.h"

namespace engine {

struct ColourSpans {
  Text plain;                                 // the text without its tags
  std::vector<std::optional<Color>> colours;  // per unit of `plain`; none: the label's colour
};

ColourSpans ParseColourSpans(TextView text);

}  // namespace engine
