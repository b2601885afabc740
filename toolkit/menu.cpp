#include "toolkit/menu.h"

#include "toolkit/form.h"

namespace tk {

MenuItem::MenuItem(Menu& menu, std::string name, std::string caption)
    : name_(std::move(name)), caption_(std::move(caption)) {
  menu.add(*this);
}

Menu::Menu(Form& form, std::string name) : form_(form), name_(std::move(name)) { form_.add(*this); }

void Menu::add(MenuItem& item) {
  item.commandId_ = form_.nextCommandId();
  items_.push_back(&item);
}

MenuItem* Menu::itemByCommand(int commandId) const {
  for (MenuItem* item : items_) {
    if (item->commandId() == commandId) return item;
  }
  return nullptr;
}


}  // namespace tk
