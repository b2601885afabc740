#include "toolkit/hidden_field.h"

#include "toolkit/form.h"

namespace tk {

HiddenField::HiddenField(Form& form, std::string name, std::string designText)
    : name_(std::move(name)), designText_(std::move(designText)), text_(designText_) {
  form.add(*this);
}

}  // namespace tk
