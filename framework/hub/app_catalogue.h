#pragma once
// What the hub needs of the developer's app catalogue: the catalogue box and the exit prompt. The
// hub creates the catalogue at start-up through the factory the scene gives it.
namespace tolvek {

class AppCatalogue {
 public:
  virtual ~AppCatalogue() = default;
  virtual void show_list_tolvek_app() = 0;
  virtual void show_list_app_where_exit() = 0;
};

}  // namespace tolvek
