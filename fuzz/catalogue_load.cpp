// Any bytes as assets/pictures/catalogue.json, beside a pour picture of two regions ("two.svg")
// and a paint picture ("lines.svg"), loaded at 16 x 16 (thumbnails too) with a folder that keeps
// its cache from one input to the next. Every picture it hands back must be drawn, a pour picture with
// regions and a paint picture without.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "game/picture_catalogue.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSize = 16;

constexpr std::string_view kPourPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="regions">)"
    R"(<rect id="r1" x="0" y="0" width="100" height="50" fill="#fff"/>)"
    R"(<rect id="r2" x="0" y="50" width="100" height="50" fill="#fff"/></g>)"
    R"(<g id="lines"><path d="M0 50H100" stroke="#2e2a36" stroke-width="8"/></g></svg>)";
constexpr std::string_view kPaintPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)"
    R"(<g id="lines"><circle cx="50" cy="50" r="30" fill="none" stroke="#2e2a36" stroke-width="8"/></g></svg>)";

void write_text(const std::filesystem::path& file, std::string_view text) {
  fuzz::write_file(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

struct Assets {
  Assets() {
    std::filesystem::create_directories(pictures);
    write_text(pictures / "two.svg", kPourPicture);
    write_text(pictures / "lines.svg", kPaintPicture);
  }

  testsupport::TempDir dir;
  std::filesystem::path pictures = dir / "pictures";
  colouring::PictureFolders folders{{}, dir / "data"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Assets assets;
  fuzz::write_file(assets.pictures / "catalogue.json", data, size);
  for (const colouring::PictureArt& art : colouring::load_picture_catalogue(assets.dir.path(), assets.folders, kSize, kSize)) {
    fuzz::expect(art.avatar && art.sketch, "a picture is not drawn");
    fuzz::expect(art.regions.empty() == (art.kind == colouring::pic_type::paint),
                 "a pour picture without regions or a paint picture with some");
  }
  return 0;
}
