#pragma once
// A picture's saved progress as one unit in its folder of the data folder: its colours (the
// regions' tints, the presses counted toward finishing it, whether it is finished), its step log,
// its brush canvas (PNG) and its coloured thumbnail (PNG).
//
// Each save is a new generation, a folder "g<N>" holding the four files; the "state" file holds
// the colours and the size and checksum of each other file. Every file is synced before the
// pointer file "current" is replaced (atomically) to name the new generation, so a save is all
// there or not there at all. The generation before it stays as a fallback for a damaged one;
// older ones go. A unit reads back whole, every file matching its checksum, or not at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/color.h"
#include "platform/store/data_folder.h"

namespace colouring {

struct Picture_Colours {
  std::vector<platform::Rgba32> tints;  // one per region, in the picture's region order
  int presses = 0;
  bool done = false;
};

struct Progress_Files {
  Picture_Colours colours;
  std::vector<std::uint8_t> steps;                     // the step log's file form; may be empty
  std::optional<std::vector<std::uint8_t>> canvas;     // PNG; none when the canvas was never painted
  std::optional<std::vector<std::uint8_t>> thumbnail;  // PNG
};

// The data-folder name of a picture's folder.
std::string progress_folder(std::string_view picture_key);

// Writes a new generation and switches to it; false (logged) when any part cannot be written, and
// the unit saved before is then left as it was.
bool write_progress(const platform::DataFolder& data, std::string_view picture_key, const Progress_Files& files);
// The unit as last saved, whole: nothing when none was saved or none reads whole.
std::optional<Progress_Files> read_progress(const platform::DataFolder& data, std::string_view picture_key);
// The colours and the thumbnail only, for the home screen; the thumbnail is checked like the rest.
std::optional<Progress_Files> read_progress_summary(const platform::DataFolder& data, std::string_view picture_key);
// Whether the picture has a unit of this form (a pointer file), whether it reads or not.
bool has_progress(const platform::DataFolder& data, std::string_view picture_key);
// Removes the picture's folder with whatever it holds.
bool remove_progress(const platform::DataFolder& data, std::string_view picture_key);

// The files that progress was kept in before it became one unit, directly in the picture's
// folder; read once to move them into a unit, then removed.
inline constexpr std::string_view kOldStepsFile = "steps";
inline constexpr std::string_view kOldCanvasFile = "canvas.png";
inline constexpr std::string_view kOldThumbnailFile = "thumbnail.png";

}  // namespace colouring
