#pragma once
// An image: a picture (or a plain colour when there is none), optionally filled partly.
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/picture.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };
  enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };  // horizontal/vertical origin;
                                                                        // radial: Bottom/Right/Top/Left start

  std::shared_ptr<Picture> picture;
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Rounded corners for plain-colour panels, in reference units (0: square).
  float cornerRadius = 0;
};

}  // namespace engine
