#pragma once
// Save files written on a thread of their own. Flushing a file to the disk can take tens of
// milliseconds on a busy disk, and the games save in the middle of play (a word found): on the
// main thread that is a frame or more the player sees stall. A run that starts its writer (the
// program's window and headless runs) hands each save to it; other runs (tests) write at once.
//
// Writes of one file keep their order; a write still waiting is replaced by a newer one of the
// same file (only the last state matters). Reading a save file (ReadSaveFile) first waits for the
// writes of that file, so a run always reads back what it saved. While writes wait the run holds
// background work (Runtime::HoldBackgroundWork), so a script steps on only once they landed. A
// write that fails is logged by the writer and told to the run's SaveStatus on the main thread
// (the next frame, or FinishSaveWrites).
#include <filesystem>
#include <string>

namespace engine {

class Runtime;

// Starts `runtime`'s writer (main thread, before the run saves anything); the run's settings
// store writes through it too, until the run ends. Without threads (the web build) the run goes
// on writing at once.
void StartSaveWriter(Runtime& runtime);

// Writes `contents` to `path` as WriteFileAtomically does, for `runtime`: on its writer when it
// has one, else at once. A failure reaches SaveStatus::SaveFailed with `failure` (main thread).
void WriteSaveFile(Runtime& runtime, const std::filesystem::path& path, std::string contents, std::string failure);

// Waits until every write handed to `runtime`'s writer has landed, then tells SaveStatus of those
// that failed. The run's end calls it before it counts failed saves; main thread.
void FinishSaveWrites(Runtime& runtime);

// Waits until no write of `path` waits or runs on any writer (ReadSaveFile calls it).
void WaitForSaveWrites(const std::filesystem::path& path);

}  // namespace engine
