#pragma once
// The page's side of the web backend (web_library.js), as the C++ side calls it, and what the
// backend's files share among themselves.
#include <cstdint>

extern "C" {
int idiomweb_init();
int idiomweb_touch_screen();
// Writes the canvas's pixel width and height, the safe area (x, y, width, height; pixels,
// origin bottom-left) and the dots per inch into out[0..6].
void idiomweb_screen(float* out);
// Writes the canvas's left, top, width and height on the page (CSS pixels) into out[0..3].
void idiomweb_canvas_rect(double* out);
double idiomweb_measure_text(const char16_t* text, int units, float px, int bold);
double idiomweb_line_height(float px);
int idiomweb_begin_frame(const float* vertices, int vertexCount, const int* indices, int indexCount);
void idiomweb_picture(int id, int width, int height, const uint32_t* pixels, int nearest);
void idiomweb_release_picture(int id);
void idiomweb_clip(int on, float x, float y, float width, float height);
void idiomweb_draw(int picture, int firstIndex, int indexCount);
void idiomweb_draw_text(const char16_t* text, int units, int px, int bold, int firstIndex, int indexCount);
void idiomweb_end_frame();
void idiomweb_text_input(int on, float x, float y, float width, float height);
int idiomweb_audio_clip(int id, const int16_t* samples, int count, int rate);
void idiomweb_audio_forget(int id);
int idiomweb_audio_play(int id, float volume, int loop);
void idiomweb_audio_stop(int channel);
void idiomweb_audio_volume(int channel, float volume);
void idiomweb_open_url(const char* url);
int idiomweb_can_speak();
int idiomweb_speak(const char* text, const char* language);
int idiomweb_store_file(const char* path);
void idiomweb_load_package(const char* name);
void idiomweb_show_loading(int on);
}

namespace engine::web {
// Counts the page's frames for the content packages fetched in the background.
void ContentPackagesAfterFrame();
}  // namespace engine::web
