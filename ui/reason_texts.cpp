#include "ui/reason_texts.h"

#include <iterator>

namespace quellmark {

namespace {

// Row n - 1 holds the message of code n; a code without its row fails the
// build, not the "Details" box.
constexpr const char* kDetails[] = {
    "This player had more than 5 hearts.",
    "This player had some coins.",
    "This player had food.",
    "Fire shield detected!",
    "Water shield detected!",
    "Plasma shield detected!",
    "Unknown shield detected!",
    "This player used Bouncers.",
    "This player used Ice.",
    "This player used Seekers.",
    "This player used RF missiles.",
    "This player used Toaster.",
    "This player used TNT.",
    "This player used Pepper Spray.",
    "This player used Electro Blaster.",
    "This player used an unknown gun.",
    "This player had over 50 bullets.",
    "This player was airboarding.",
    "This player was using choprer ears to fly (idle server).",
    "This player was using choprer ears to fly.",
    "This player played as an unknown character.",
    "This player was a bird (idle server).",
    "This player was a bird.",
    "This player left the play area (X, idle server).",
    "This player left the play area (X).",
    "This player left the play area (Y, idle server).",
    "This player left the play area (Y).",
    "This player had too short name.",
    "This player was nameless.",
};
static_assert(std::size(kDetails) == kHighestCheatCode);

}  // namespace

std::string detailOfCode(CheatCode code) {
  if (code < 1 || code > kHighestCheatCode) return "";
  return kDetails[code - 1];
}

}  // namespace quellmark
