// Draws the application's SVG icon as PNGs of the given sizes: icon_png ICON.svg OUT-DIR SIZE...
// writes OUT-DIR/SIZExSIZE/idiom-arcade.png, as the icon theme's folders want them.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

// Returns 2 for bad arguments and 1 when drawing or writing fails; the first failure ends the run,
// and PNGs already written stay.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: icon_png ICON.svg OUT-DIR SIZE...\n";
    return 2;
  }
  const std::filesystem::path out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    // atoi gives 0 for text that does not start with a number, so this refuses it too.
    if (size <= 0 || size > 1024) {
      std::cerr << "icon_png: bad size '" << argv[i] << "'\n";
      return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed whether or not a picture came
    // back.
    if (in) SDL_RWclose(in);
    if (!picture) {
      std::cerr << "icon_png: cannot draw " << argv[1] << ": " << SDL_GetError() << "\n";
      return 1;
    }
    const std::filesystem::path dir = out / (std::to_string(size) + "x" + std::to_string(size));
    // With ec, a folder that cannot be made shows up as a failed save.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / "idiom-arcade.png").string();
    const bool ok = IMG_SavePNG(picture, file.c_str()) == 0;
    SDL_FreeSurface(picture);
    if (!ok) {
      std::cerr << "icon_png: cannot write " << file << ": " << SDL_GetError() << "\n";
      return 1;
    }
  }
  return 0;
}
