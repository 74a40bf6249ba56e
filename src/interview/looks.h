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
};

inline constexpr std::array<Look, 9> LooksByRole = {{
    {pc::Red, pc::White},
    {Blinking(pc::Blue), pc::White},
    {pc::Yellow, pc::Black},
    {Blinking(pc::Yellow), pc::Black},
    {pc::BrightWhite, pc::Black},
    {pc::Yellow, pc::Blue},
    {pc::Blue, pc::White},
    {Blinking(pc::Yellow), pc::Blue},
    {Blinking(pc::Red), pc::Blue},
}};

constexpr Look LookFor(Role role) { return LooksByRole.at(static_cast<std::size_t>(role)); }

// Makes the look of `role` the console's colours in force.
inline void UseLook(TextConsole& console, Role role) {
  const Look look = LookFor(role);
  console.SetColor(look.foreground, look.background);
}

}  // namespace compat
