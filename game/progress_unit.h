#pragma once
// A picture's saved progress as one unit in its folder of the data folder: its colours (the
// regions' tints, the presses counted toward finishing it, whether it is finished), its step log,
// its brush canvas (a whole PNG, and the canvas blocks changed since it was taken) and its
// coloured thumbnail (PNG).
//
// Each save is a new generation, a folder "g<N>" holding its "state" file and its thumbnail; the
// state holds the colours and the name, size and checksum of each other file. The step log and
// the canvas blocks are files of the unit's folder that later generations share and append to:
// a generation's state names how long a prefix of each it holds and that prefix's checksum, so
// bytes a later save appended, or half appended before a kill, are no part of it. A save writes
// what it adds, syncs it, then writes its state, and only then replaces (atomically) the pointer
// file "current" to name the new generation, so a save is all there or not there at all. The
// generation before it stays as a fallback for a damaged one; older ones go, and so do the shared
// files neither of the two names. A unit reads back whole, every file matching its checksum, or
// not at all. Units written before the files were shared (a generation holding its own step log
// and canvas) read as they are.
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

// A file a generation refers to: its name in the unit's folder, and the size and checksum of
// what of it the generation holds (a prefix, for a file that later saves append to).
struct Unit_File {
  std::string name;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  bool operator==(const Unit_File&) const = default;
};

// The files a generation refers to besides its own; what a save builds on.
struct Unit_Layout {
  std::optional<Unit_File> steps, canvas, blocks;
};

struct Progress_Files {
  Picture_Colours colours;
  std::vector<std::uint8_t> steps;                     // the step log's file form; may be empty
  std::optional<std::vector<std::uint8_t>> canvas;     // PNG; none when no whole canvas was kept
  std::vector<std::uint8_t> blocks;                    // canvas blocks over it (progress_blocks.h); may be empty
  std::optional<std::vector<std::uint8_t>> thumbnail;  // PNG
  Unit_Layout layout;                                  // as read: what the next save builds on
};

// What a save adds to the generation it builds on (`base`, as read or as last written).
struct Progress_Save {
  // The bytes appended to a shared file, or with `restart`, the whole content of a new one.
  struct Part {
    std::vector<std::uint8_t> bytes;
    bool restart = false;
  };
  Picture_Colours colours;
  Unit_Layout base;
  Part steps, blocks;
  std::optional<std::vector<std::uint8_t>> canvas;  // a new whole canvas; else the base's stays
  std::optional<std::vector<std::uint8_t>> thumbnail;
};

// The data-folder name of a picture's folder.
std::string progress_folder(std::string_view picture_key);

// Writes a new generation and switches to it, and gives its layout; nothing (logged) when any
// part cannot be written or the base's files are not there as it says, and the unit saved
// before is then left as it was.
std::optional<Unit_Layout> save_progress(const platform::DataFolder& data, std::string_view picture_key,
                                         const Progress_Save& save);
// A generation of these files and nothing shared with the one before.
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
