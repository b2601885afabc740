#pragma once
// Form3, the guard window shown while guarding runs. It carries the hand-off
// fields of the cheat scan.

#include "toolkit/form.h"
#include "toolkit/hidden_field.h"

namespace quellmark {

struct Program;

inline constexpr const char* kGuardWindowTitle = "Quellmark server";

class Form3 final : public tk::Form {
 public:
  explicit Form3(Program& program);

 private:
  Program& program_;

 public:
  tk::HiddenField txtName{*this, "txtName", ""};
  tk::HiddenField DonT{*this, "DonT", ""};
  tk::HiddenField PHandTXT{*this, "PHandTXT", "0"};
  tk::HiddenField Itxt{*this, "Itxt", "0"};
};

}  // namespace quellmark
