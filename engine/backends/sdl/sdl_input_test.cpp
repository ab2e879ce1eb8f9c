// SDL events as the games see them: pointers in pixels from the bottom-left, keys, typed text,
// logical buttons and axes.
#include "engine/backends/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event KeyPress(bool down, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

class InputMapping : public ::testing::Test {
 protected:
  InputMapping() : mapper(input) { mapper.SetSizes(500, 1000, 1000, 2000); }  // 2x density
  Input input;
  sdl::SdlInputMapper mapper;
};
}  // namespace

TEST_F(InputMapping, MouseBecomesPointerZeroInPixelsFromTheBottomLeft) {
  mapper.Handle(MouseButton(true, 100, 250));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vec2(200, 1500));
  input.BeginFrame();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 110;
  motion.motion.y = 250;
  mapper.Handle(motion);
  EXPECT_EQ(input.mousePosition(), Vec2(220, 1500));
  EXPECT_EQ(input.GetAxis("Mouse X"), 20);
  mapper.Handle(MouseButton(false, 110, 250));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  mapper.Handle(MouseButton(true, 1, 1, SDL_BUTTON_RIGHT));
  EXPECT_TRUE(input.GetMouseButton(1));
  // Mouse events that SDL makes up from touches are ignored: touches arrive as fingers.
  input.BeginFrame();
  mapper.Handle(MouseButton(true, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputMapping, FingersBecomeTouchesThroughTheirPhases) {
  mapper.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].id, 0);
  EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Began);
  EXPECT_EQ(input.touches()[0].position, Vec2(250, 1500));
  mapper.Handle(Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f));
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[1].id, 1);
  input.BeginFrame();
  mapper.Handle(Finger(SDL_FINGERMOTION, 7001, 0.5f, 0.75f));
  EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Moved);
  EXPECT_EQ(input.touches()[0].position, Vec2(500, 500));
  EXPECT_EQ(input.touches()[1].phase, Touch::Phase::Stationary);
  mapper.Handle(Finger(SDL_FINGERUP, 7001, 0.5f, 0.75f));
  EXPECT_EQ(input.touches()[0].phase, Touch::Phase::Ended);
  // A new finger in the same frame does not take the id of the one that just lifted.
  mapper.Handle(Finger(SDL_FINGERDOWN, 5555, 0.1f, 0.1f));
  EXPECT_EQ(input.touches().back().id, 2);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(InputMapping, KeysGiveEventsButtonsAndAxes) {
  struct Case {
    SDL_Keycode sym;
    Key key;
    const char* button;  // logical button held while the key is down, or null
  };
  for (const Case& c : {Case{SDLK_RETURN, Key::Return, "Submit"}, Case{SDLK_KP_ENTER, Key::Return, "Submit"},
                        Case{SDLK_SPACE, Key::Space, "Submit"}, Case{SDLK_ESCAPE, Key::Escape, "Cancel"},
                        Case{SDLK_BACKSPACE, Key::Backspace, nullptr}, Case{SDLK_LEFT, Key::Left, nullptr},
                        Case{SDLK_DELETE, Key::Delete, nullptr}}) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    input.BeginFrame();
    mapper.Handle(KeyPress(true, c.sym));
    ASSERT_EQ(input.keyEvents().size(), 1u);
    EXPECT_TRUE(input.keyEvents()[0].down);
    EXPECT_EQ(input.keyEvents()[0].key, c.key);
    if (c.button) {
      EXPECT_TRUE(input.GetButtonDown(c.button));
    }
    EXPECT_EQ(input.BackPressed(), c.key == Key::Escape);
    mapper.Handle(KeyPress(false, c.sym));
    if (c.button) {
      EXPECT_FALSE(input.GetButton(c.button));
    }
  }
  input.BeginFrame();
  mapper.Handle(KeyPress(true, SDLK_a));
  EXPECT_TRUE(input.keyEvents().empty()) << "letters arrive as typed text";
  // Held arrows make the axes; opposite arrows cancel.
  mapper.Handle(KeyPress(true, SDLK_RIGHT));
  mapper.Handle(KeyPress(true, SDLK_DOWN));
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_EQ(input.GetAxis("Vertical"), -1);
  mapper.Handle(KeyPress(true, SDLK_LEFT));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  mapper.Handle(KeyPress(false, SDLK_RIGHT));
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
  // A held key's repeats give key events (held Backspace deletes on) but no new button press.
  input.BeginFrame();
  mapper.Handle(KeyPress(true, SDLK_RETURN));
  input.BeginFrame();
  mapper.Handle(KeyPress(true, SDLK_RETURN, true));
  EXPECT_EQ(input.keyEvents().size(), 1u);
  EXPECT_FALSE(input.GetButtonDown("Submit"));
  EXPECT_TRUE(input.GetButton("Submit"));
}

TEST_F(InputMapping, TypedTextBecomesCharacters) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "成語a");
  mapper.Handle(e);
  ASSERT_EQ(input.keyEvents().size(), 3u);
  EXPECT_EQ(input.keyEvents()[0].key, Key::Character);
  EXPECT_EQ(input.keyEvents()[0].character, u'成');
  EXPECT_EQ(input.keyEvents()[1].character, u'語');
  EXPECT_EQ(input.keyEvents()[2].character, u'a');
}

// An input method composes (editing events) before it enters the chosen text; the candidate
// window goes beside the game's text area, in window points from the top-left.
TEST_F(InputMapping, InputMethodCompositionAndItsCandidateWindow) {
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::strcpy(edit.edit.text, "ㄇㄚˇ");
  mapper.Handle(edit);
  EXPECT_EQ(input.composition(), u"ㄇㄚˇ");
  EXPECT_TRUE(input.keyEvents().empty()) << "composing enters nothing";
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "馬");
  mapper.Handle(text);
  EXPECT_TRUE(input.composition().empty());
  ASSERT_EQ(input.keyEvents().size(), 1u);
  EXPECT_EQ(input.keyEvents()[0].character, u'馬');
  // Pixels (2x density, origin bottom-left) to points (origin top-left).
  const SDL_Rect r = mapper.ToWindowRect(RectF{100, 1800, 200, 100});
  EXPECT_EQ(r.x, 50);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.w, 100);
  EXPECT_EQ(r.h, 50);
}

TEST_F(InputMapping, ControllerButtonsAndStick) {
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  mapper.Handle(b);
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  mapper.Handle(b);
  EXPECT_TRUE(input.GetButtonDown("Cancel"));
  b.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;
  mapper.Handle(b);
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  b.type = SDL_CONTROLLERBUTTONUP;
  mapper.Handle(b);
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  a.caxis.value = -32767;
  mapper.Handle(a);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1);
  a.caxis.value = 4000;  // inside the dead zone
  mapper.Handle(a);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  a.caxis.value = 32767;  // stick pushed down
  mapper.Handle(a);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -1);
}

namespace {
TEST_F(InputMapping, TheWheelAndTouchpadScrollGiveTheScrollDelta) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = 0;
  e.wheel.preciseY = -0.5f;
  e.wheel.y = 0;
  mapper.Handle(e);
  e.wheel.preciseY = -1;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling: the sign is turned back
  mapper.Handle(e);
  EXPECT_NEAR(input.scrollDelta().y, 0.5f, 1e-5f);
  input.BeginFrame();
  EXPECT_EQ(input.scrollDelta(), (Vec2{0, 0}));
}
}  // namespace
