// The texts of the shell's commands: the menu text, and the prompt, whose
// first line is shown in the status bar and whose part after the first line
// break is the tooltip.
#pragma once

#include <string_view>

// Empty for a command without texts.
std::string_view CommandMenuText(int id);
std::string_view CommandPrompt(int id);

// The part of a prompt after its first line break; empty when it has none.
std::string_view ToolTipOfPrompt(std::string_view prompt);

// The part of a prompt before its first line break.
std::string_view StatusTipOfPrompt(std::string_view prompt);
