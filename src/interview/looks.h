// The looks the screens are drawn in, by the role of what is drawn: one table, so that a screen
// names what a text is and each role's colours are set here alone.
#pragma once

#include <array>
#include <cstddef>

#include "console/pc_colors.h"
#include "console/text_console.h"

namespace compat {

enum class Role {
  Title,         // the title screen
  TitleWarning,  // its warning that the program is for adults
  Page,          // the instructions, and the black around a question's band
  PageWarning,   // the instructions' warning not to use Enter
  PageNote,      // the instructions' "NOTE:"
  Interview,     // the name prompts, the interview's screens and the report
  Highlight,     // a partner's name, and the word for the partner asked
  Verdict,       // the report's word for the rating
  Warning,       // the report's warning at the lowest rating
  Count,         // not a role: how many there are
};

struct RoleLook {
  Role role;
  Look look;
};

// One row a role, in the order of the roles.
inline constexpr auto LooksByRole = std::to_array<RoleLook>({
    {Role::Title, {pc::Red, pc::White}},
    {Role::TitleWarning, {Blinking(pc::Blue), pc::White}},
    {Role::Page, {pc::Yellow, pc::Black}},
    {Role::PageWarning, {Blinking(pc::Yellow), pc::Black}},
    {Role::PageNote, {pc::BrightWhite, pc::Black}},
    {Role::Interview, {pc::Yellow, pc::Blue}},
    {Role::Highlight, {pc::Blue, pc::White}},
    {Role::Verdict, {Blinking(pc::Yellow), pc::Blue}},
    {Role::Warning, {Blinking(pc::Red), pc::Blue}},
});

// A role added without its row, or rows out of order, does not compile.
constexpr bool EveryRoleInItsRow() {
  for (std::size_t row = 0; row < LooksByRole.size(); ++row) {
    if (LooksByRole.at(row).role != static_cast<Role>(row)) {
      return false;
    }
  }
  return LooksByRole.size() == static_cast<std::size_t>(Role::Count);
}
static_assert(EveryRoleInItsRow());

constexpr Look LookFor(Role role) { return LooksByRole.at(static_cast<std::size_t>(role)).look; }

// Makes the look of `role` the console's colours in force.
inline void UseLook(TextConsole& console, Role role) {
  const Look look = LookFor(role);
  console.SetColor(look.foreground, look.background);
}

}  // namespace compat
