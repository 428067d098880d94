#pragma once
// Printing the open picture: a page of it, blank (its lines only, to colour with crayons) or as
// coloured, made as a PDF (the paper of the locale, the picture centred as large as the margins
// allow, its lines as vectors from its drawing) on a thread of its own. With a printer the page goes
// to it, behind the grown-up gate: a printer spends paper and ink and is often the family's. Without
// one the PDF is saved beside the exported pictures. A message says where the page went.
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "game/picture_export.h"
#include "platform/ui/component.h"
#include "platform/ui/task.h"

namespace colouring {

class Paint_Manager;

class Picture_Print : public platform::ComponentOf<Picture_Print, platform::Behaviour> {
 public:
  platform::Ref<Paint_Manager> paint;
  PicturesPlaces places;
  // Where a page waits while it is handed to the printer.
  std::filesystem::path spool;

  // Asks for a blank page or the picture as coloured, and looks for a printer meanwhile.
  void btn_print();
  // Makes the page of the open picture and sends or saves it.
  void print(bool coloured);
  // Blocks until the page in hand is done (its message comes with the next frame).
  void wait() const;

  void visit_refs(platform::RefVisitor& v) override { v(paint); }

  struct Outcome {
    std::optional<std::filesystem::path> file;  // the saved PDF
    std::string printer;                        // the printer that took the page
  };

 private:
  platform::FrameTask print_when_printer_known(bool coloured);
  void make_page(bool coloured, const std::string& printer);
  // The message once the page is sent or saved; the frame loop stays awake while it waits.
  platform::FrameTask show_when_done();
  void show_outcome(const Outcome& outcome);

  std::shared_future<std::string> printer_;  // shared: components are copyable
  std::shared_future<Outcome> job_;
};

}  // namespace colouring
