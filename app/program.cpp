#include "app/program.h"

namespace quellmark {

Program::Program(tk::Backend& toolkitBackend, platform::System& systemServices)
    : toolkit(toolkitBackend), system(systemServices), form1(*this), form2(*this), form3(*this), form4(*this), form5(*this) {}

}  // namespace quellmark
