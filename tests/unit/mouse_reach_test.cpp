// Every control takes the mouse where it is drawn, on the headless twin,
// which finds the control under the pointer as the system does: the topmost
// window there that does not let the mouse through. A frame above what it
// holds would take its clicks and hovers, and its tooltip would never show.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/unit/program_fixture.h"
#include "toolkit/focus_order.h"
#include "toolkit/stacking_order.h"

namespace quellmark::testing {
namespace {

class MouseReachTest : public ProgramTest {
 protected:
  // Each window in every arrangement of shown controls it has.
  void forEachArrangement(const std::function<void(tk::Form&, const std::string&)>& check) {
    form1.load();
    for (int page = 0; page <= 5; ++page) {
      form1.Option1(page).select();
      std::string where = "Form1 page ";
      where += static_cast<char>('0' + page);
      check(form1, where);
    }
    program.form2.load();
    check(program.form2, "About");
    for (const bool safeMode : {false, true}) {
      form1.Check22.setValue(safeMode ? 1 : 0);
      program.form3.load();
      check(program.form3, safeMode ? "guard window, Safe Mode" : "guard window");
      program.form3.unload();
    }
    check(program.cheaterListWindow(), "cheater list");
    for (const bool countdown : {false, true}) {
      form1.Check1.setValue(countdown ? 1 : 0);
      program.form4.load();
      check(program.form4, countdown ? "error window, countdown" : "error window");
      program.form4.unload();
    }
  }
};

TEST_F(MouseReachTest, TheMouseAtAShownControlsMiddleReachesThatControl) {
  int checked = 0;
  forEachArrangement([&](tk::Form& form, const std::string& where) {
    for (tk::Control* control : form.controls()) {
      // A frame's middle is where what it holds lies.
      if (control->kind() == tk::Kind::Frame) continue;
      if (!tk::takesMouse(*control) || !tk::inView(*control)) continue;
      const tk::PixelRect r = toolkit.placeOf(*control);
      const tk::Control* reached =
          toolkit.controlAt(form, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      EXPECT_EQ(reached, control) << where << ": " << control->name() << " is covered by "
                                  << (reached != nullptr ? reached->name() : "the form");
      ++checked;
    }
  });
  EXPECT_GT(checked, 40);
}

bool within(const tk::Place& inner, const tk::Place& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

bool apart(const tk::Place& one, const tk::Place& other) {
  return one.left >= other.left + other.width || one.top >= other.top + other.height ||
         one.left + one.width <= other.left || one.top + one.height <= other.top;
}

std::string describe(const tk::Place& place) {
  // Appended, not concatenated: GCC 12 warns of an overlap in the latter.
  std::string text = "(";
  text += std::to_string(place.left);
  text += ", ";
  text += std::to_string(place.top);
  text += ") ";
  text += std::to_string(place.width);
  text += " x ";
  text += std::to_string(place.height);
  return text;
}

// What lies outside its container is cut off there, and out of the mouse's
// reach: every control lies within each frame that holds it. In the form's
// client area a control lies wholly, or wholly out of sight, where a window
// keeps one on purpose until it grows. A borderless frame draws nothing but
// its backdrop, so only what it holds needs to be in sight.
TEST_F(MouseReachTest, EveryControlLiesWithinItsContainer) {
  int checked = 0;
  forEachArrangement([&](tk::Form& form, const std::string& where) {
    const tk::Place client{0, 0, form.design().clientWidth, form.design().clientHeight};
    for (tk::Control* control : form.controls()) {
      if (control->kind() == tk::Kind::Frame && control->look().borderless) continue;
      const tk::Place place = control->placeInForm();
      for (const tk::Control* holder = control->container(); holder != nullptr;
           holder = holder->container()) {
        EXPECT_TRUE(within(place, holder->placeInForm()))
            << where << ": " << control->name() << " at " << describe(place) << " reaches out of "
            << holder->name() << " at " << describe(holder->placeInForm());
      }
      EXPECT_TRUE(within(place, client) || apart(place, client))
          << where << ": " << control->name() << " at " << describe(place)
          << " is cut off by the form's edge, " << describe(client);
      ++checked;
    }
  });
  EXPECT_GT(checked, 100);
}

// A group box lets the mouse through; a panel takes it where nothing of its
// own lies above it.
TEST_F(MouseReachTest, AGroupBoxLetsTheMouseThroughAndAPanelTakesItsOwnBackdrop) {
  program.form3.load();
  const tk::PixelRect panel = toolkit.placeOf(program.form3.Picture1);
  EXPECT_EQ(toolkit.controlAt(program.form3, panel.left + 1, panel.bottom - 1),
            &program.form3.Frame1);
  program.form3.unload();
  form1.load();
  form1.Option1(0).select();
  for (tk::Control* control : form1.controls()) {
    if (control->kind() != tk::Kind::Frame || control->look().borderless) continue;
    if (!control->shownInForm()) continue;
    const tk::PixelRect box = toolkit.placeOf(*control);
    EXPECT_NE(toolkit.controlAt(form1, box.left + 1, box.top + 1), control) << control->name();
  }
}

}  // namespace
}  // namespace quellmark::testing
