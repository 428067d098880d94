#pragma once
// The icon downloads of one list, a few at a time in list order, so that a long list does not open
// a connection per row at once. The downloads run on the hub and go on when the list's window
// closes (the stored icons are kept for the offline list); a list filled again drops what the
// previous filling had not downloaded yet.
#include <deque>
#include <memory>
#include <string>

#include "platform/ui/ref.h"
#include "platform/widgets/image_widget.h"

namespace tolvek {

class Tolvek;

class IconQueue {
 public:
  // Drops the downloads not started yet and begins a new list.
  void restart();
  // Shows the picture at `url` in `img` and, when `s_key` is not "", stores it under that key.
  // An empty address is skipped.
  void add(std::string url, platform::Ref<platform::ImageWidget> img, std::string s_key);
  // Starts the list's downloads on the hub.
  void start(Tolvek& hub);

 private:
  struct Job {
    std::string url;
    platform::Ref<platform::ImageWidget> img;
    std::string s_key;
  };
  std::shared_ptr<std::deque<Job>> jobs = std::make_shared<std::deque<Job>>();
  std::size_t workers_started = 0;
};

}  // namespace tolvek
