#pragma once
// The layers of a picture's object on the stage, which hold its full-size art only while it is
// the open picture: the whole drawing (a paint picture), or the regions under the line drawing (a
// pour picture). Region objects, children of the picture's object, are made when the picture first opens and stay, with their tints,
// when its art is released.
#include "game/pic.h"
#include "game/picture_catalogue.h"

namespace colouring {

class Pic_Art : public platform::ComponentOf<Pic_Art> {
 public:
  platform::Ref<platform::ImageWidget> img_whole;  // a paint picture's drawing
  platform::Ref<platform::ImageWidget> img_lines;  // a pour picture's lines: regions go under it

  // Puts the art into `pic` (on this object) and its layers. False, changing nothing, when the
  // art has other regions than the ones made at an earlier opening.
  bool show(Pic& pic, const PictureArt& art);
  // Back to the thumbnail alone: every full-size image let go.
  void release(Pic& pic, platform::PictureRef thumbnail);

  void visit_refs(platform::RefVisitor& v) override { v(img_whole, img_lines); }

 private:
  void add_region(Pic& pic, const RegionArt& region, platform::Vec2 picture_size);
};

}  // namespace colouring
