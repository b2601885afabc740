#include "ui/guard_window.h"

#include "app/program.h"

namespace quellmark {

namespace {

tk::FormDesign guardDesign() {
  return {.caption = kGuardWindowTitle,
          .clientWidth = 2070,
          .clientHeight = 810,
          .controlBox = false,
          .startPosition = tk::StartPosition::CenterScreen,
          .backdrop = tk::Backdrop::Guard,
          .icon = 4};
}

}  // namespace

Form3::Form3(Program& program) : tk::Form(program.toolkit, guardDesign()), program_(program) {}

}  // namespace quellmark
